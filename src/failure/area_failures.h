// Whether a failed area ends the run or is passed over: the sysop's setting
// QUORVELL_AREA_ERRORS, and which failures are an area's own.
#pragma once

#include <string>
#include <vector>

#include "platform/failure.h"

namespace quorvell {

struct RunState;

inline constexpr char kAreaErrorsSetting[] = "QUORVELL_AREA_ERRORS";

// "stop" (also when not set or empty) ends the run at a failed area, as
// the DOS program did; "continue" (either case) passes over an area's own
// failures. Any other value is reported, and stop holds.
void ReadAreaErrorsSetting(RunState& run);

// Whether `failure` is the area's own: its record, its FILES.BBS, its
// folder, its listing, an append. Not memory, the terminal, the system
// folder's listing file or the command interpreter, which every area needs.
bool IsAreasOwn(const Failure& failure);

// The one decision: whether the sweep passes over the area where `failure`
// happened and goes on with the next.
bool PassesOverArea(const RunState& run, const Failure& failure);

// The closing line of a run that passed over areas: "areas 0 and 2 failed,
// and the sweep went on past them (QUORVELL_AREA_ERRORS=continue)".
std::string FailedAreasLine(const std::vector<int>& areas);

}  // namespace quorvell
