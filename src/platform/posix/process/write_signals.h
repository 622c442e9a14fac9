// SIGPIPE and SIGXFSZ would end the run in the middle of a write; ignored,
// the write fails instead (EPIPE, EFBIG) and the run reports it.
#pragma once

#include <signal.h>

namespace quorvell {

// Once, at the start of a run.
void IgnoreWriteSignals();

// SIGXFSZ alone, for doscmd: a file-size limit is a full disk, not the end
// of the interpreter, which starts nothing and may end on a closed pipe.
void IgnoreFileSizeSignal();

// The signals that programs the run starts get back at their default action:
// those this run ignores only because of IgnoreWriteSignals.
sigset_t SignalsToResetForChildren();

}  // namespace quorvell
