#include "platform/dir/built_in_dir.h"

namespace quorvell {

void BuiltInDir::Run(std::string_view tail) {
  outcome_ = RunDirCommand(TailWords(tail), files_, names_);
  std::string_view message = ScreenMessage(outcome_);
  if (!message.empty()) diagnostics_.Report(message);
}

}  // namespace quorvell
