// The visit of areas 0 to 99 and the closing summary.
#pragma once

namespace quorvell {

struct RunState;

inline constexpr char kNoAreaConfigDiagnostic[] =
    "no area configuration file (SYSTEM.BBS, SYSTEM1.BBS to SYSTEM99.BBS) in the current "
    "folder: run quorv200 in the board's system folder";

// Never returns: the run ends through the summary or an error screen.
[[noreturn]] void SweepAreas(RunState& run);

[[noreturn]] void ShowSummary(RunState& run);

}  // namespace quorvell
