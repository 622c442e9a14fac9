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
// did not complete (DOS itself only reports fewer bytes written), and, where
// the host knows, why in its own words.
struct DosFault {
  enum class Kind { kCode, kCritical, kIncompleteWrite } kind;
  int code = 0;
  CriticalError critical = CriticalError::kOther;
  // A few words that live as long as the program ("permission denied");
  // null when the host did not say.
  const char* reason = nullptr;

  DosFault Because(const char* words) const {
    DosFault fault = *this;
    fault.reason = words;
    return fault;
  }

  static DosFault Code(int c) { return {Kind::kCode, c, CriticalError::kOther}; }
  static DosFault Critical(CriticalError e) { return {Kind::kCritical, 0, e}; }
  static DosFault IncompleteWrite() {
    return {Kind::kIncompleteWrite, 0, CriticalError::kOther};
  }
};

int ErrorNumberForDosCode(int code);
int ErrorNumberForCriticalError(CriticalError error);
int ErrorNumberFor(const DosFault& fault);

// Raises the program's error number for `fault`, with its reason.
[[noreturn]] void RaiseDosFault(const DosFault& fault, const char* file = __builtin_FILE(),
                                unsigned line = __builtin_LINE());

}  // namespace quorvell
