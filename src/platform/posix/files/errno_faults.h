// Host errno values as DOS would have reported them.
#pragma once

#include "platform/dos_errors.h"

namespace quorvell {

// `missing_file_in_existing_folder` tells ENOENT for a missing file (DOS 2)
// from ENOENT for a missing folder on the way (DOS 3).
DosFault DosFaultForErrno(int error, bool missing_file_in_existing_folder = true);

// Raises the program's error number for a host failure.
[[noreturn]] void RaiseHostFault(int error, bool missing_file_in_existing_folder = true,
                                 const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE());

}  // namespace quorvell
