// The visit of areas 0 to 99 and the closing summary.
#pragma once

namespace quorvell {

struct RunState;

// Never returns: the run ends through the summary or an error screen.
[[noreturn]] void SweepAreas(RunState& run);

[[noreturn]] void ShowSummary(RunState& run);

}  // namespace quorvell
