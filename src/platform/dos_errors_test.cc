/*
 * Pins the error number for DOS codes, critical errors and incomplete writes. The tables hold
 * plain numbers, so a changed enum value fails here as well as a changed case. Each row is checked
 * by the direct function and again through ErrorNumberFor, which tests the choice by kind.
 */
#include "platform/dos_errors.h"

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace quorvell {
namespace {

TEST(DosErrors, DosCodesMapToTheProgramsNumbers) {
  // The rows expecting 51 are codes without a case: gaps between the known ones, such as 6 and 9,
  // and values outside them, such as -1 and 255.
  struct Case {
    int code, number;
  } cases[] = {
      {2, 53},  {15, 53}, {18, 53}, {3, 76},  {4, 67},  {5, 75},  {16, 75}, {8, 7},
      {17, 74}, {0, 51},  {1, 51},  {6, 51},  {7, 51},  {9, 51},  {12, 51}, {19, 51},
      {21, 51}, {32, 51}, {80, 51}, {255, 51}, {-1, 51},
  };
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
  // This fault carries code 0 and kOther, and either would give 51; getting 61 shows that the kind
  // decides.
  EXPECT_EQ(ErrorNumberFor(DosFault::IncompleteWrite()), kDiskFull);
}

}  // namespace
}  // namespace quorvell
