/*
 * Checks the errno mapping at two depths. The first test follows each errno to the program's error
 * number, both through ErrorNumberFor and through the Failure that RaiseHostFault raises. The
 * second looks at the DosFault itself, since errnos of different kinds could still end as one
 * number.
 */
#include "platform/posix/files/errno_faults.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/failure.h"

namespace quorvell {
namespace {

TEST(HostFaults, HostErrnoBecomesWhatDosWouldHaveReported) {
  struct Case {
    int error;
    bool missing_file_in_existing_folder;
    // ENOENT is the one errno tried with the flag both ways: 53 for a missing file, 76 for a
    // missing folder.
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
    // No case expects 0, so it cannot pass for a caught number.
    int raised = 0;
    try {
      RaiseHostFault(c.error, c.missing_file_in_existing_folder);
    } catch (const Failure& failure) {
      raised = failure.number();
    }
    EXPECT_EQ(raised, c.number) << "errno " << c.error;
  }
}

TEST(HostFaults, HostErrnoGivesTheDosCodeItself) {
  EXPECT_EQ(DosFaultForErrno(ENOENT).code, kDosFileNotFound);
  EXPECT_EQ(DosFaultForErrno(ENOENT, false).code, kDosPathNotFound);
  EXPECT_EQ(DosFaultForErrno(EMFILE).code, kDosTooManyOpenFiles);
  EXPECT_EQ(DosFaultForErrno(EACCES).code, kDosAccessDenied);
  EXPECT_EQ(DosFaultForErrno(ENOMEM).code, kDosNotEnoughMemory);
  // CodeFor gives EROFS and ENOSPC no DOS code, so the kind is compared instead.
  EXPECT_EQ(DosFaultForErrno(EROFS).kind, DosFault::Kind::kCritical);
  EXPECT_EQ(DosFaultForErrno(EROFS).critical, CriticalError::kWriteProtected);
  EXPECT_EQ(DosFaultForErrno(ENOSPC).kind, DosFault::Kind::kIncompleteWrite);
  EXPECT_EQ(DosFaultForErrno(EIO).critical, CriticalError::kGeneralFailure);
}

}  // namespace
}  // namespace quorvell
