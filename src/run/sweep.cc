#include "run/sweep.h"

#include "area/area_config.h"
#include "failure/end_run.h"
#include "failure/handlers.h"
#include "failure/stages.h"
#include "listing/maintain_area.h"
#include "run/run_log_events.h"
#include "run/run_state.h"
#include "screen/text_table.h"

namespace quorvell {

namespace {

// Shows the progress line and opens the area's configuration file; false when
// the area-file handler reported the file missing.
bool OpenAreaConfig(RunState& run) {
  try {  // the area-file trap
    run.screen.CursorTo(4);
    run.screen.ShowText("Working on File Area #" + MiddlePart(NumberText(run.area_index), 2) +
                        ".  Please wait...");
    run.area_number_text = AreaNumberText(run.area_index);
    run.channels.OpenForReading(kAreaConfigChannel, AreaConfigFileName(run.area_number_text));
    return true;
  } catch (const Failure& failure) {
    RunHandler(run, [&] { AreaFileHandler(run, failure.number()); });
    LogConfigMissing(run);
    return false;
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
      RunHandler(run, [&] { AreaFileHandler(run, failure.number()); });
    }
  }
}

}  // namespace

void SweepAreas(RunState& run) {
  bool area_file_trap_armed = false;
  int configs_found = 0;
  for (run.area_index = kFirstArea; run.area_index <= kLastArea; ++run.area_index) {
    run.routine_name = stage::kOpenSystem;
    area_file_trap_armed = !OpenAreaConfig(run);
    if (!area_file_trap_armed) {
      ++configs_found;
      // Back under the general trap.
      run.routine_name = stage::kCreateFileDir;
      run.area_path = ReadAreaPath(run.channels, kAreaConfigChannel);
      LogArea(run);
      if (!run.area_path.empty()) {
        ++run.area_count;
        MaintainArea(run);
      }
    }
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
  EndRun(run, kExitSuccess);
}

}  // namespace quorvell
