// The choice of command interpreter: the program COMSPEC names or, when the
// host left COMSPEC unset, the one built into the program.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace quorvell {

// The program COMSPEC names, without its leading blanks; nullopt when COMSPEC
// is not in the environment (the built-in interpreter lists the folder).
// Error 5 when it is set but holds only blanks.
std::optional<std::string> ComspecProgram(const Environment& environment);

}  // namespace quorvell
