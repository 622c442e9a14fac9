/*
 * Turns a host errno into a DosFault in two parallel steps: CodeFor picks the kind of fault,
 * HostReason the words, and DosFaultForErrno joins them. RaiseHostFault raises the result with the
 * place it was called from. The missing-file flag matters for ENOENT alone, and both switches must
 * read it the same way, or code and words would disagree.
 */
#include "platform/posix/files/errno_faults.h"

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace quorvell {

namespace {

// Several errnos share one code, so the finer cause survives only in HostReason: EACCES and EPERM
// are both access denied here but have different words there.
DosFault CodeFor(int error, bool missing_file_in_existing_folder) {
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
      // EIO lands here with every errno not named above, though HostReason has words of its own
      // for it.
      return DosFault::Critical(CriticalError::kGeneralFailure);
  }
}

}  // namespace

const char* HostReason(int error, bool missing_file_in_existing_folder) {
  switch (error) {
    case ENOENT:
      return missing_file_in_existing_folder ? "no such file" : "no such folder";
    case ENOTDIR:
      return "a name on the way is not a folder";
    case ENAMETOOLONG:
      return "name too long";
    case ELOOP:
      return "too many levels of links";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    case EACCES:
      return "permission denied";
    case EPERM:
      return "operation not permitted";
    case EISDIR:
      return "a folder in its place";
    case ETXTBSY:
      return "in use by a running program";
    case ENOMEM:
      return "not enough memory";
    case EROFS:
      return "read-only file system";
    case ENOSPC:
      return "no space left on the disk";
    case EDQUOT:
      return "disk quota exceeded";
    case EFBIG:
      return "file too large";
    case EIO:
      return "input/output error";
  }
  // The host's own words for the rest; glibc keeps them for the program's
  // life.
  const char* words = strerrordesc_np(error);
  // strerrordesc_np returns null for a number it does not know.
  return words ? words : "unknown host error";
}

// ENOENT with the flag false, for example, gives kDosPathNotFound and "no such folder".
DosFault DosFaultForErrno(int error, bool missing_file_in_existing_folder) {
  return CodeFor(error, missing_file_in_existing_folder)
      .Because(HostReason(error, missing_file_in_existing_folder));
}

// The header's defaults for file and line are evaluated at the call, so they name the caller's
// place, not this one.
void RaiseHostFault(int error, bool missing_file_in_existing_folder, const char* file,
                    unsigned line) {
  RaiseDosFault(DosFaultForErrno(error, missing_file_in_existing_folder), file, line);
}

}  // namespace quorvell
