#include "failure/end_run.h"

#include "platform/failure.h"
#include "run/run_state.h"

namespace quorvell {

void EndRun(RunState& run, int exit_status) {
  run.channels.CloseAll();
  run.screen.ShowCursorAtTrackedCursor();
  throw RunEnded{exit_status};
}

}  // namespace quorvell
