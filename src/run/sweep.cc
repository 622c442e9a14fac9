#include "run/sweep.h"

#include "area/area_config.h"
#include "failure/end_run.h"
#include "failure/handlers.h"
#include "failure/stages.h"
#include "listing/maintain_area.h"
#include "run/run_state.h"
#include "screen/text_table.h"

namespace quorvell {

namespace {

constexpr int kConfigChannel = 1;

// Shows the progress line and opens the area's configuration file; false when
// the area-file handler reported the file missing.
bool OpenAreaConfig(RunState& run) {
  try {  // the area-file trap
    run.screen.CursorTo(4);
    run.screen.ShowText("Working on File Area #" + MiddlePart(NumberText(run.area_index), 2) +
                        ".  Please wait...");
    run.area_number_text = AreaNumberText(run.area_index);
    run.channels.OpenForReading(kConfigChannel, AreaConfigFileName(run.area_number_text));
    return true;
  } catch (const Failure& failure) {
    RunHandler(run, [&] { AreaFileHandler(run, failure.number()); });
    return false;
  }
}

}  // namespace

void SweepAreas(RunState& run) {
  for (run.area_index = kFirstArea; run.area_index <= kLastArea; ++run.area_index) {
    run.routine_name = stage::kOpenSystem;
    if (OpenAreaConfig(run)) {
      // Back under the general trap.
      run.routine_name = stage::kCreateFileDir;
      run.area_path = ReadAreaPath(run.channels, kConfigChannel);
      if (!run.area_path.empty()) {
        ++run.area_count;
        MaintainArea(run);
      }
    }
    run.routine_name = stage::kTryAgain;
    run.channels.Close(kConfigChannel);
  }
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
