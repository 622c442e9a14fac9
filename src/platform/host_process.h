// Facts about this process on the host that both executables need.
#pragma once

#include <string>

namespace quorvell {

// The host folder relative DOS names start from ("/" if it cannot be read).
std::string HostCurrentDirectory();

// The folder this executable was started from.
std::string HostProgramFolder();

}  // namespace quorvell
