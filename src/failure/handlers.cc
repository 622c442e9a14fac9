#include "failure/handlers.h"

#include "failure/area_failures.h"
#include "failure/end_run.h"
#include "failure/failure_line.h"
#include "failure/stages.h"
#include "run/run_state.h"
#include "screen/text_table.h"

namespace quorvell {

Text CantFindLine(std::string_view opened_file_name) {
  return "Can't find " + UpperCase(opened_file_name);
}

Text ErrorNumberLine(int error, std::string_view routine_name) {
  return "Error Number" + NumberText(error) + " has occurred during the " +
         Text(routine_name) + " routine!";
}

Text ErrorScreenLine(const RunState& run, int error) {
  return error == kFileNotFound ? CantFindLine(run.opened_file_name)
                                : ErrorNumberLine(error, run.routine_name);
}

void GeneralHandler(RunState& run, const Failure& failure) {
  TellFailure(run, failure);
  int error = failure.number();
  Screen& screen = run.screen;
  screen.CursorTo(0);
  ShowBanner(screen);
  if (error == kFileNotFound) {
    screen.ShowText(CantFindLine(run.opened_file_name) + "\r\n");
    ShowTextRun(screen, kHelpPointerRun, kHelpPointerRunLength);
  } else {
    ShowTextRun(screen, kErrorHeadRun, kErrorHeadRunLength);
    screen.ShowText(ErrorNumberLine(error, run.routine_name) + "\r\n");
    ShowTextRun(screen, kErrorTailRun, kErrorTailRunLength);
  }
  screen.Locate(8, 1);
  EndRun(run, kExitFailure);
}

AreaFileOutcome AreaFileHandler(RunState& run, const Failure& failure) {
  run.routine_name = stage::kHandler;
  if (failure.number() != kFileNotFound) {
    if (!PassesOverArea(run, failure)) GeneralHandler(run, failure);
    PassOverArea(run, failure);
    return AreaFileOutcome::kPassedOver;
  }
  run.screen.CursorTo(0);
  run.screen.CursorTo(7);
  run.screen.ShowText("Hmmm... I can't find the SYSTEM" +
                      MiddlePart(run.area_number_text, 2) + ".BBS file!!!\r\n");
  return AreaFileOutcome::kMissing;
}

void PassOverArea(RunState& run, const Failure& failure) {
  TellFailure(run, failure);
  run.failed_areas.push_back(run.area_index);
  run.channels.CloseAll();
  // A prompt left half answered would stand under the next area's progress
  // line.
  if (run.run_mode == RunMode::kManual) {
    run.screen.CursorTo(0);
    ShowBanner(run.screen);
  }
}

void ReportUntrappedError(RunState& run, const Failure& failure) {
  // Written first: the screen below may fail again, and this line is what
  // the sysop of an unattended run gets.
  try {
    TellFailure(run, failure, /*untrapped=*/true);
  } catch (const Failure&) {
  }
  // Nothing here may fail again: the report is the run's last word.
  try {
    Screen& screen = run.screen;
    screen.MoveOutputTo(screen.tracked_cursor());
    screen.ShowText("\r\nError" + NumberText(failure.number()) + " " + " at pgm-ctr:" +
                    NumberText(static_cast<long>(failure.site())) + "\r\n");
    CellPosition after = screen.output_position();
    screen.Locate(after.row + 1, after.column + 1);
  } catch (const Failure&) {
  }
  try {
    EndRun(run, kExitFailure);
  } catch (const Failure&) {
    // A screen that keeps failing must not keep the run from ending.
    throw RunEnded{kExitFailure};
  }
}

}  // namespace quorvell
