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

// The sysop's line on standard error, then the "Can't find" screen for
// error 53, the error-number screen otherwise; ends the run.
[[noreturn]] void GeneralHandler(RunState& run, const Failure& failure);

enum class AreaFileOutcome {
  kMissing,     // the configuration file is missing, and said so on row 7
  kPassedOver,  // the area failed on its own record, and the sweep goes on
};

// Reports a missing area configuration file and returns, so that the sweep
// goes on; an area's own failure passes over the area (PassesOverArea);
// any other error goes on as the general handler.
AreaFileOutcome AreaFileHandler(RunState& run, const Failure& failure);

// An area's own failure, with QUORVELL_AREA_ERRORS=continue: the sysop's
// line, the area noted as failed and its channels closed; the sweep goes
// on at the area's TRYAGAIN step.
void PassOverArea(RunState& run, const Failure& failure);

// "Error N  at pgm-ctr: P" at the tracked cursor, after the sysop's line;
// ends the run.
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
