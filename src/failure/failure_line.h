// The sysop's line about a failure that ended the run or an area's turn,
// worded in one place for standard error, the run log and the board check.
#pragma once

#include <optional>
#include <string>

#include "platform/failure.h"

namespace quorvell {

struct RunState;

// What the line says of a failure, each part possibly empty.
struct FailureAccount {
  std::optional<int> area;  // none outside the sweep
  std::string subject;      // the file it concerns: "C:\FILES\UP\FILES.BBS"
  std::string reason;       // the host's reason: "permission denied"
  std::string todo;         // what to do: "create it, empty, ..."
};

// The account of `failure` in the stage `run` is in: what the failure says
// for itself, completed from the stage (its file, and the reason and remedy
// known for its error there). A file on an unmapped drive is said so.
FailureAccount AccountOf(const RunState& run, const Failure& failure);

// "area 0: C:\UP\FILES.BBS: error 53 during the OPEN FILES.BBS routine: no
// such file: create it, empty, to start the area's listing".
std::string FailureLine(const RunState& run, const Failure& failure);

// The same for an error raised while an error was being handled: "area 3:
// error 57 at pgm-ctr: 4242, while an error was being handled in the HANDLER
// routine".
std::string UntrappedFailureLine(const RunState& run, const Failure& failure);

// Writes the line on standard error and in the run log ("error: " and the
// line); `untrapped` for the report of an error no trap received.
void TellFailure(RunState& run, const Failure& failure, bool untrapped = false);

}  // namespace quorvell
