// The signals whose default action ends a process, caught for a run: the
// interpreter's group is killed, then each hook runs (the terminal given
// back, the run log's end line written), and the run ends as the signal
// would have ended it, so that whoever started it sees that signal.
#pragma once

#include <signal.h>

namespace quorvell::ending_signals {

// Async-signal-safe: called from the handler with the signal's number.
using Hook = void (*)(int signal_number);

// Catches every signal whose default ends a process and that is at its
// default when this is first called: one ignored by whoever started the
// run (nohup) stays ignored, one a sanitizer handles stays with it. Once a
// process; later calls do nothing.
void Install();

// Adds a hook, run in the order added; at most a few.
void AddHook(Hook hook);

// Every signal whose default action ends a process (SIGKILL aside), for
// holding them back.
sigset_t All();

// "SIGTERM", "SIGRTMIN+2": the signal's name, from static storage.
const char* Name(int signal_number);

}  // namespace quorvell::ending_signals
