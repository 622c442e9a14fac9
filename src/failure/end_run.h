// The end of every run: channels closed, the cursor shown where the DOS prompt
// comes back, and the exit status handed to the program's entry.
#pragma once

namespace quorvell {

struct RunState;

[[noreturn]] void EndRun(RunState& run, int exit_status);

}  // namespace quorvell
