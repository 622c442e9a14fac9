#include "run/sweep.h"

#include "area/area_config.h"
#include "failure/area_failures.h"
#include "failure/end_run.h"
#include "failure/handlers.h"
#include "failure/stages.h"
#include "listing/maintain_area.h"
#include "run/run_log_events.h"
#include "run/run_state.h"
#include "screen/text_table.h"

namespace quorvell {

namespace {

enum class AreaConfig { kOpened, kMissing, kPassedOver };

// Shows the progress line and opens the area's configuration file; whether
// it opened, or the area-file handler reported it missing or passed over the
// area.
AreaConfig OpenAreaConfig(RunState& run) {
  try {  // the area-file trap
    run.screen.CursorTo(4);
    run.screen.ShowText("Working on File Area #" + MiddlePart(NumberText(run.area_index), 2) +
                        ".  Please wait...");
    run.area_number_text = AreaNumberText(run.area_index);
    run.channels.OpenForReading(kAreaConfigChannel, AreaConfigFileName(run.area_number_text));
    return AreaConfig::kOpened;
  } catch (const Failure& failure) {
    AreaFileOutcome outcome = AreaFileOutcome::kMissing;
    RunHandler(run, [&] { outcome = AreaFileHandler(run, failure); });
    if (outcome == AreaFileOutcome::kPassedOver) return AreaConfig::kPassedOver;
    NoteConfigMissing(run);
    return AreaConfig::kMissing;
  }
}

// The area's path and its maintenance. The general trap is armed here as
// around the whole run; with QUORVELL_AREA_ERRORS=continue its handler
// passes over the area's own failures, and the sweep goes on.
void WorkOnArea(RunState& run) {
  bool counted = false;
  try {
    run.routine_name = stage::kCreateFileDir;
    run.area_path = ReadAreaPath(run.channels, kAreaConfigChannel);
    LogArea(run);
    if (!run.area_path.empty()) {
      ++run.area_count;
      counted = true;
      MaintainArea(run);
    }
  } catch (const Failure& failure) {
    if (!PassesOverArea(run, failure)) throw;  // on to the general handler
    RunHandler(run, [&] { PassOverArea(run, failure); });
    // A failed area was searched, though it may not have said its path.
    if (!counted) ++run.area_count;
  }
}

void TryAgain(RunState& run) {
  run.routine_name = stage::kTryAgain;
  run.channels.Close(kAreaConfigChannel);
}

// After a missing configuration file the area-file trap stays armed until the
// next area arms it again; after area 99 that is through the summary. The
// handler resumes at the last area's TRYAGAIN step, and the loop, being over,
// leads to the summary once more.
[[noreturn]] void ShowSummaryUnderAreaFileTrap(RunState& run) {
  for (bool resumed = false;; resumed = true) {
    try {
      if (resumed) TryAgain(run);
      ShowSummary(run);
    } catch (const Failure& failure) {
      RunHandler(run, [&] { AreaFileHandler(run, failure); });
    }
  }
}

}  // namespace

void SweepAreas(RunState& run) {
  bool area_file_trap_armed = false;
  int configs_found = 0;
  for (run.area_index = kFirstArea; run.area_index <= kLastArea; ++run.area_index) {
    run.routine_name = stage::kOpenSystem;
    AreaConfig config = OpenAreaConfig(run);
    area_file_trap_armed = config != AreaConfig::kOpened;
    if (config != AreaConfig::kMissing) ++configs_found;
    if (config == AreaConfig::kPassedOver) ++run.area_count;
    // Back under the general trap.
    if (config == AreaConfig::kOpened) WorkOnArea(run);
    TryAgain(run);
  }
  // The summary alone would read as a run on a board with nothing to do.
  if (configs_found == 0) run.diagnostics.Report(kNoAreaConfigDiagnostic);
  if (area_file_trap_armed) ShowSummaryUnderAreaFileTrap(run);
  ShowSummary(run);
}

void ShowSummary(RunState& run) {
  Screen& screen = run.screen;
  run.routine_name = stage::kFinis;
  screen.CursorTo(0);
  ShowBanner(screen);
  screen.CursorTo(4);
  run.new_file_text = NumberText(run.new_file_count);
  run.area_count_text = NumberText(run.area_count);
  screen.ShowText("File Areas Searched:  " + run.area_count_text + "\r\n");
  screen.ShowText("# of New Files Found: " + run.new_file_text + "\r\n");
  screen.Locate(9, 1);
  // Said once, though a summary under the area-file trap may be shown again.
  if (!run.failed_areas.empty() && !run.failed_areas_told) {
    run.failed_areas_told = true;
    run.diagnostics.Report(FailedAreasLine(run.failed_areas));
  }
  EndRun(run, run.failed_areas.empty() ? kExitSuccess : kExitFailure);
}

}  // namespace quorvell
