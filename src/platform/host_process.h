// Facts about this process on the host that both executables need.
#pragma once

#include <string>

namespace quorvell {

// The name of the current directory, for showing relative DOS names in DOS
// form ("/" when it has none). Names themselves resolve against the current
// directory itself, never against this name.
std::string HostCurrentDirectory();

// The folder this executable was started from.
std::string HostProgramFolder();

}  // namespace quorvell
