/*
 * Splits the command tail into words, runs the DIR command on them and reports its screen message,
 * if any.
 */
#include "doscmd/built_in_dir.h"

#include "doscmd/dir_command.h"
#include "platform/interpreter.h"

namespace quorvell {

void BuiltInDir::Run(std::string_view tail) {
  DirOutcome outcome = RunDirCommand(TailWords(tail), names_, look_up_delay_);
  std::string_view message = ScreenMessage(outcome);
  if (!message.empty()) diagnostics_.Report(message);
}

}  // namespace quorvell
