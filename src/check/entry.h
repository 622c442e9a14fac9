// quorvell-check's composition root: the host's files and environment wired
// to a check of the board in the current folder, its report on standard
// output.
#pragma once

namespace quorvell {

// Returns the exit status.
int RunCheckOnHost(int argc, const char* const* argv);

}  // namespace quorvell
