// The process group of the program the run is waiting for, so that a signal
// that ends the run ends that program too, and a watcher process that ends
// it when the run is gone without a word (SIGKILL).
#pragma once

#include <sys/types.h>

namespace quorvell::child_group {

// Set while the group's leader is not yet reaped, so its id is not reused;
// the watcher, when there is one, is told too.
void Remember(pid_t group);
void Forget();

// SIGKILL to the remembered group, if any. Async-signal-safe: for the
// handlers of the signals that end a run.
void KillRemembered();

// Starts the watcher: a process forked from this one, which must have no
// other thread yet, that holds the reading end of a pipe whose writing end
// only this process holds, learns each group remembered, and kills the one
// remembered last when the pipe closes, however this process ended. In a
// process group of its own, so that a signal to this run's group leaves it
// to do its work. False when it could not be started; the run goes on
// without it. Once a process.
bool StartWatcher();

// At the run's own end: closes the watcher's pipe and waits for it to end,
// so that it is reaped here rather than left to whoever adopts it.
void StopWatcher();

}  // namespace quorvell::child_group
