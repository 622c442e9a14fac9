// quorvell-check on the host: the board in the current folder, its report on
// standard output.
#pragma once

namespace quorvell {

// Returns the exit status.
int RunCheckOnHost(int argc, const char* const* argv);

}  // namespace quorvell
