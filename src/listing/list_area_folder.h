// Having the command interpreter list an area folder into "~~~~~~~~.~~~".
#pragma once

#include <string_view>

#include "platform/environment.h"
#include "platform/interpreter.h"
#include "platform/text.h"

namespace quorvell {

inline constexpr char kListingFileName[] = "~~~~~~~~.~~~";

// Whether a path can be put into the interpreter's command as one word that
// it reads as a path: no blank, control character or any of <>|"+=;,[]*?.
bool IsSafeCommandPath(std::string_view path);

// The interpreter named by COMSPEC: "dir " + path + " > ~~~~~~~~.~~~".
// Error 76 for a path that cannot be put into a command, 5 when COMSPEC is
// not set; start failures raise their own numbers.
void ListAreaFolder(CommandInterpreter& interpreter, const Environment& environment,
                    std::string_view area_path);

}  // namespace quorvell
