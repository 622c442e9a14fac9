#include "platform/posix/files/errno_faults.h"

#include <cerrno>

#include "platform/failure.h"

namespace quorvell {

DosFault DosFaultForErrno(int error, bool missing_file_in_existing_folder) {
  switch (error) {
    case ENOENT:
      return DosFault::Code(missing_file_in_existing_folder ? kDosFileNotFound
                                                            : kDosPathNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosFault::Code(kDosPathNotFound);
    case EMFILE:
    case ENFILE:
      return DosFault::Code(kDosTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return DosFault::Code(kDosAccessDenied);
    case ENOMEM:
      return DosFault::Code(kDosNotEnoughMemory);
    case EROFS:
      return DosFault::Critical(CriticalError::kWriteProtected);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return DosFault::IncompleteWrite();
    default:
      return DosFault::Critical(CriticalError::kGeneralFailure);
  }
}

void RaiseHostFault(int error, bool missing_file_in_existing_folder, const char* file,
                    unsigned line) {
  Raise(ErrorNumberFor(DosFaultForErrno(error, missing_file_in_existing_folder)), file, line);
}

}  // namespace quorvell
