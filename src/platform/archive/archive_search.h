// The description files inside an uploaded archive, found with libarchive in
// memory and within bounds. Only the archive reader program (and the tests)
// link it: the run itself never runs libarchive's code.
#pragma once

#include "platform/archive/archive_answer.h"
#include "platform/file_service.h"

namespace quorvell {

// Looks through the archive in `file`, whatever its name, for the regular
// files named as the request names them at its top level, the first of each
// name taken; stops when the request's first name is found. A member whose
// archive does not say its type (an ar archive's) counts as a file. A failed
// read is an outcome like the others; only a failed allocation of the
// program's own raises (error 7).
ArchiveAnswer SearchArchive(InputFile& file, const ArchiveRequest& request);

}  // namespace quorvell
