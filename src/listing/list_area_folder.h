// Having the command interpreter list an area folder into "~~~~~~~~.~~~".
#pragma once

#include <string_view>

#include "platform/environment.h"
#include "platform/file_service.h"
#include "platform/interpreter.h"
#include "platform/text.h"

namespace quorvell {

inline constexpr char kDirListingFile[] = "~~~~~~~~.~~~";

// Whether a path can be put into the interpreter's command as one word that
// it reads as a path: no blank, control character or any of <>|"+=;,[]*?.
bool IsSafeCommandPath(std::string_view path);

// Has the interpreter named by COMSPEC (or, without COMSPEC, the built-in
// one) carry out "dir " + path + " > ~~~~~~~~.~~~", after removing the
// listing file left in the current directory. Error 76 for a path that
// cannot be put into a command, 5 when COMSPEC is set but blank, 75 when the
// old listing file cannot be removed; start failures raise their own
// numbers.
void ListAreaFolder(CommandInterpreter& interpreter, BuiltInInterpreter& built_in,
                    FileService& files, const Environment& environment,
                    std::string_view area_path);

}  // namespace quorvell
