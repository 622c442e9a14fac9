#include "failure/end_run.h"

#include "platform/failure.h"
#include "run/run_log_events.h"
#include "run/run_state.h"

namespace quorvell {

void EndRun(RunState& run, int exit_status) {
  // However the run ends, the areas it found without a configuration file
  // are in the log, before its end.
  LogConfigsMissing(run);
  run.channels.CloseAll();
  run.screen.ShowCursorAtTrackedCursor();
  throw RunEnded{exit_status};
}

}  // namespace quorvell
