// The entries of a host folder that a DOS name component matches blind to
// case, first in byte order.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/posix/files/folder_reader.h"

namespace quorvell {

// The entries of `folder` equal to `name` but for case, in byte order, read
// through `reader`; the name itself alone when the folder may be passed but
// not read and holds it; the fault when the folder cannot be read for
// another reason.
std::variant<std::vector<std::string>, DosFault> CaseVariants(FolderReader& reader, int folder,
                                                              const std::string& name);

// Whether `name`, written without lower-case letters, is an entry of
// `folder`: then it is the first of its case variants in byte order (upper
// case sorts before lower case), found without reading the whole folder.
bool IsFirstCaseVariant(int folder, const std::string& name);

}  // namespace quorvell
