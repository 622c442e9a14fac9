// The two error handlers and the report of an error that no trap receives.
#pragma once

#include <utility>

#include "platform/failure.h"
#include "platform/text.h"

namespace quorvell {

struct RunState;

// The line of the "Can't find" screen: "Can't find " + the upper-cased name.
Text CantFindLine(std::string_view opened_file_name);

// "Error Number 5 has occurred during the CREATE FILEDIR$ routine!"
Text ErrorNumberLine(int error, std::string_view routine_name);

// The line that names the failure on the screen the general handler shows.
Text ErrorScreenLine(const RunState& run, int error);

// The "Can't find" screen for error 53, the error-number screen otherwise;
// ends the run.
[[noreturn]] void GeneralHandler(RunState& run, int error);

// Reports a missing area configuration file and returns, so that the sweep
// goes on; any other error goes on as the general handler.
void AreaFileHandler(RunState& run, int error);

// "Error N  at pgm-ctr: P" at the tracked cursor; ends the run.
[[noreturn]] void ReportUntrappedError(RunState& run, const Failure& failure);

// Runs a handler with no trap armed: an error inside it ends the run with the
// untrapped-error report.
template <typename Handler>
void RunHandler(RunState& run, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const Failure& failure) {
    ReportUntrappedError(run, failure);
  }
}

}  // namespace quorvell
