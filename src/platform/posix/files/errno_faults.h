// Host errno values as DOS would have reported them, with the host's reason
// in a few words.
#pragma once

#include "platform/dos_errors.h"

namespace quorvell {

// `missing_file_in_existing_folder` tells ENOENT for a missing file (DOS 2)
// from ENOENT for a missing folder on the way (DOS 3).
DosFault DosFaultForErrno(int error, bool missing_file_in_existing_folder = true);

// Why the host refused, in a few words of lower case that live as long as the
// program: "permission denied", "no such file", "read-only file system".
const char* HostReason(int error, bool missing_file_in_existing_folder = true);

// Raises the program's error number for a host failure, with its reason.
[[noreturn]] void RaiseHostFault(int error, bool missing_file_in_existing_folder = true,
                                 const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE());

}  // namespace quorvell
