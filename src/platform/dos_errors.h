// What DOS reports when a service fails, and the program's error number for
// each report.
#pragma once

namespace quorvell {

// DOS function error codes the host layer can report.
enum DosCode : int {
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosNotEnoughMemory = 8,
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
};

// Disk errors that DOS reports through its critical-error path.
enum class CriticalError {
  kWriteProtected,
  kUnitNotRecognised,
  kDriveNotReady,
  kDataError,
  kSeekError,
  kMediaNotRecognised,
  kSectorNotFound,
  kPrinterOutOfPaper,
  kWriteFault,
  kReadFault,
  kGeneralFailure,
  kOther,
};

// How a DOS service failed: an error code, a critical error, or a write that
// did not complete (DOS itself only reports fewer bytes written).
struct DosFault {
  enum class Kind { kCode, kCritical, kIncompleteWrite } kind;
  int code = 0;
  CriticalError critical = CriticalError::kOther;

  static DosFault Code(int c) { return {Kind::kCode, c, CriticalError::kOther}; }
  static DosFault Critical(CriticalError e) { return {Kind::kCritical, 0, e}; }
  static DosFault IncompleteWrite() {
    return {Kind::kIncompleteWrite, 0, CriticalError::kOther};
  }
};

int ErrorNumberForDosCode(int code);
int ErrorNumberForCriticalError(CriticalError error);
int ErrorNumberFor(const DosFault& fault);

}  // namespace quorvell
