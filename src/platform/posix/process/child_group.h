// The process group of the program the run is waiting for, so that a signal
// that ends the run ends that program too.
#pragma once

#include <sys/types.h>

namespace quorvell::child_group {

// Set while the group's leader is not yet reaped, so its id is not reused.
void Remember(pid_t group);
void Forget();

// SIGKILL to the remembered group, if any. Async-signal-safe: for the
// handlers of the signals that end a run.
void KillRemembered();

}  // namespace quorvell::child_group
