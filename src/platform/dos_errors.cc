/*
 * Turns a DosFault into one of the program's error numbers and raises it. ErrorNumberFor picks by
 * the fault's kind, so only the field belonging to that kind is read: the code, the critical
 * error, or neither for an incomplete write.
 */
#include "platform/dos_errors.h"

#include "platform/failure.h"

namespace quorvell {

int ErrorNumberForDosCode(int code) {
  switch (code) {
    case kDosFileNotFound:
    case kDosInvalidDrive:
    case kDosNoMoreFiles:
      return kFileNotFound;
    case kDosPathNotFound:
      return kPathNotFound;
    case kDosTooManyOpenFiles:
      return kTooManyFiles;
    case kDosAccessDenied:
    case kDosCurrentDirectory:
      return kPathFileAccessError;
    case kDosNotEnoughMemory:
      return kOutOfMemory;
    case kDosNotSameDevice:
      return kRenameAcrossDisks;
    // Takes in 0, negative values and codes without a case of their own, so that any int gives a
    // number.
    default:
      return kOtherDeviceFailure;
  }
}

int ErrorNumberForCriticalError(CriticalError error) {
  switch (error) {
    case CriticalError::kWriteProtected:
      return kPermissionDenied;
    case CriticalError::kDriveNotReady:
      return kDiskNotReady;
    case CriticalError::kDataError:
    case CriticalError::kSeekError:
    case CriticalError::kMediaNotRecognised:
    case CriticalError::kSectorNotFound:
    case CriticalError::kReadFault:
    case CriticalError::kWriteFault:
      return kDiskMediaError;
    case CriticalError::kUnitNotRecognised:
    case CriticalError::kGeneralFailure:
      return kDeviceIoError;
    case CriticalError::kPrinterOutOfPaper:
      return kOutOfPaper;
    // Leaves for the return below. With no default here, a compiler's switch warning can still
    // point at an enumerator without a case.
    case CriticalError::kOther:
      break;
  }
  return kOtherDeviceFailure;
}

int ErrorNumberFor(const DosFault& fault) {
  switch (fault.kind) {
    case DosFault::Kind::kCode:
      return ErrorNumberForDosCode(fault.code);
    case DosFault::Kind::kCritical:
      return ErrorNumberForCriticalError(fault.critical);
    case DosFault::Kind::kIncompleteWrite:
      return kDiskFull;
  }
  return kOtherDeviceFailure;
}

void RaiseDosFault(const DosFault& fault, const char* file, unsigned line) {
  // A std::string must not be built from a null pointer, so a fault without a reason passes "".
  // Handing on `file` and `line` makes the site number that of RaiseDosFault's caller, not of this
  // line.
  RaiseBecause(ErrorNumberFor(fault), fault.reason ? fault.reason : "", file, line);
}

}  // namespace quorvell
