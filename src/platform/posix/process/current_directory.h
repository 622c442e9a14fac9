// The name of this process's current directory, as the host gives it.
#pragma once

#include <string>

namespace quorvell {

// The name of the current directory, for showing relative DOS names in DOS
// form ("/" when it has none). Names themselves resolve against the current
// directory itself, never against this name.
std::string HostCurrentDirectory();

}  // namespace quorvell
