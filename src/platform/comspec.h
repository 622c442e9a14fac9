// The choice of command interpreter: the program COMSPEC names, and what
// COMSPEC names when the host left it unset.
#pragma once

#include <string>

#include "platform/environment.h"

namespace quorvell {

// Sets COMSPEC, where it is not set, to the doscmd installed beside this
// program: DOS always sets it, so a run never finds it missing on its own.
void DefaultComspecToInstalledInterpreter();

// The program COMSPEC names, without its leading blanks. Error 5 when COMSPEC
// is not set or holds only blanks.
std::string ComspecProgram(const Environment& environment);

}  // namespace quorvell
