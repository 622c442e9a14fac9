/*
 * Pins the tables that turn a fault into the program's error number. DOS codes, critical errors
 * and cut-short writes are each wrapped in a DosFault, which ErrorNumberFor maps; a host errno is
 * first translated to such a fault by DosFaultForErrno, so it goes through the same mapping. The
 * last test covers Raise and the site number a Failure carries.
 */
#include "failure/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "failure/failure.h"
#include "platform/host_faults.h"

namespace quorvell {
namespace {

TEST(DosErrors, DosCodesMapToTheProgramsNumbers) {
  struct Case {
    int code, number;
  } cases[] = {
      {2, 53},  {15, 53}, {18, 53}, {3, 76},  {4, 67},  {5, 75},  {16, 75}, {8, 7},
      {17, 74}, {0, 51},  {1, 51},  {6, 51},  {7, 51},  {9, 51},  {12, 51}, {19, 51},
      {21, 51}, {32, 51}, {80, 51}, {255, 51}, {-1, 51},
  };
  // A code with no number of its own falls to 51, and so do 0 and the out-of-range -1. The bare
  // code and the same code wrapped in a DosFault must agree.
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberForDosCode(c.code), c.number) << "DOS code " << c.code;
    EXPECT_EQ(ErrorNumberFor(DosFault::Code(c.code)), c.number) << "DOS code " << c.code;
  }
}

TEST(DosErrors, CriticalErrorsMapWithoutAskingTheOperator) {
  struct Case {
    CriticalError error;
    int number;
  } cases[] = {
      {CriticalError::kWriteProtected, 70},    {CriticalError::kDriveNotReady, 71},
      {CriticalError::kDataError, 72},         {CriticalError::kSeekError, 72},
      {CriticalError::kMediaNotRecognised, 72}, {CriticalError::kSectorNotFound, 72},
      {CriticalError::kReadFault, 72},         {CriticalError::kWriteFault, 72},
      {CriticalError::kUnitNotRecognised, 57}, {CriticalError::kGeneralFailure, 57},
      {CriticalError::kPrinterOutOfPaper, 27}, {CriticalError::kOther, 51},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberForCriticalError(c.error), c.number)
        << "critical error " << static_cast<int>(c.error);
    EXPECT_EQ(ErrorNumberFor(DosFault::Critical(c.error)), c.number)
        << "critical error " << static_cast<int>(c.error);
  }
}

TEST(DosErrors, AnIncompleteWriteIsDiskFull) {
  EXPECT_EQ(ErrorNumberFor(DosFault::IncompleteWrite()), kDiskFull);
}

TEST(DosErrors, HostErrnoBecomesWhatDosWouldHaveReported) {
  struct Case {
    int error;
    // Tells a missing file from a missing folder for ENOENT: 53 when true, 76 when false. ENOTDIR
    // gives 76 even when it is true.
    bool missing_file_in_existing_folder;
    int number;
  } cases[] = {
      {ENOENT, true, 53},   {ENOENT, false, 76}, {ENOTDIR, true, 76}, {EMFILE, true, 67},
      {ENFILE, true, 67},   {EACCES, true, 75},  {EPERM, true, 75},   {ENOMEM, true, 7},
      {EROFS, true, 70},    {ENOSPC, true, 61},  {EDQUOT, true, 61},  {EFBIG, true, 61},
      {EIO, true, 57},      {EINVAL, true, 57},  {EBADF, true, 57},   {ENXIO, true, 57},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumberFor(DosFaultForErrno(c.error, c.missing_file_in_existing_folder)),
              c.number)
        << "errno " << c.error;
    // Stays 0 if RaiseHostFault returns without throwing, which matches no number in the table and
    // so fails the check below.
    int raised = 0;
    try {
      RaiseHostFault(c.error, c.missing_file_in_existing_folder);
    } catch (const Failure& failure) {
      raised = failure.number();
    }
    EXPECT_EQ(raised, c.number) << "errno " << c.error;
  }
}

TEST(DosErrors, HostErrnoGivesTheDosCodeItself) {
  EXPECT_EQ(DosFaultForErrno(ENOENT).code, kDosFileNotFound);
  // The second argument defaults to true: ENOENT alone is a missing file, not a missing path.
  EXPECT_EQ(DosFaultForErrno(ENOENT, false).code, kDosPathNotFound);
  EXPECT_EQ(DosFaultForErrno(EMFILE).code, kDosTooManyOpenFiles);
  EXPECT_EQ(DosFaultForErrno(EACCES).code, kDosAccessDenied);
  EXPECT_EQ(DosFaultForErrno(ENOMEM).code, kDosNotEnoughMemory);
  EXPECT_EQ(DosFaultForErrno(EROFS).kind, DosFault::Kind::kCritical);
  EXPECT_EQ(DosFaultForErrno(EROFS).critical, CriticalError::kWriteProtected);
  EXPECT_EQ(DosFaultForErrno(ENOSPC).kind, DosFault::Kind::kIncompleteWrite);
  EXPECT_EQ(DosFaultForErrno(EIO).critical, CriticalError::kGeneralFailure);
}

TEST(Failure, RaiseCarriesTheNumberAndAStableSite) {
  auto site_of = [](auto&& operation) -> unsigned {
    try {
      operation();
    } catch (const Failure& failure) {
      return failure.site();
    }
    return 0;
  };
  // The two lambdas must stay on separate lines: a site is made from the file's name and the line,
  // so on one line both would get the same number.
  auto here = [] { Raise(62); };
  auto there = [] { Raise(62); };
  EXPECT_EQ(site_of(here), site_of(here));
  EXPECT_NE(site_of(here), site_of(there));
  // Six bits of file hash above ten bits of line number give at most 63 * 1024 + 1023 = 65535.
  EXPECT_LE(site_of(here), 0xFFFFu);
  try {
    Raise(kInputPastEnd);
    FAIL() << "Raise returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 62);
  }
}

}  // namespace
}  // namespace quorvell
