/*
 * Builds the command tail, picks the run mode from it and drives a run from the banner to the exit
 * status. RunProgram calls StartRun, which resets the counters, reads the settings and hands over
 * to SweepAreas. The status travels up as a RunEnded exception, whether the help, the summary or
 * the general handler ended the run.
 */
#include "run/start.h"

#include "failure/area_failures.h"
#include "failure/end_run.h"
#include "failure/handlers.h"
#include "failure/stages.h"
#include "listing/batch_description.h"
#include "run/run_state.h"
#include "run/sweep.h"
#include "screen/text_table.h"

namespace quorvell {

namespace {

[[noreturn]] void StartRun(RunState& run, std::string_view command_tail) {
  run.screen.CursorTo(0);
  ShowBanner(run.screen);
  // An exact match ahead of the resets, so /H leaves the mode and counters as they were; /h
  // reaches the same help through ModeOfSwitch.
  if (command_tail == "/H") ShowHelp(run);

  run.routine_name = stage::kRunner;
  run.new_file_count = 0;
  run.new_file_text.clear();
  run.area_count = 0;
  run.area_count_text.clear();
  run.run_mode = ModeOfSwitch(command_tail);
  if (run.run_mode == RunMode::kUndecided) ShowHelp(run);
  if (run.run_mode == RunMode::kBatch) ReadDescriptionSetting(run);
  if (run.run_mode == RunMode::kManual) ReadTabSetting(run);
  ReadAreaErrorsSetting(run);
  run.upload_rules = ReadUploadRules(run.environment, run.diagnostics);

  run.routine_name = stage::kStart;
  SweepAreas(run);
}

}  // namespace

Text CommandTail(int argc, const char* const* argv) {
  Text tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // For a tail of nothing but blanks the search gives npos, which min turns into the full length.
  // The cut comes last, so dropped blanks use up none of the 127.
  tail.erase(0, std::min(tail.size(), tail.find_first_not_of(' ')));
  return tail.substr(0, kMaxCommandTail);
}

RunMode ModeOfSwitch(std::string_view command_tail) {
  Text upper = UpperCase(command_tail);
  if (upper == "/B") return RunMode::kBatch;
  if (upper == "/M") return RunMode::kManual;
  return RunMode::kUndecided;
}

void ShowHelp(RunState& run) {
  run.routine_name = stage::kHelp;
  ShowTextRun(run.screen, kHelpRun, kHelpRunLength);
  run.screen.Locate(23, 1);
  EndRun(run, kExitSuccess);
}

int RunProgram(RunState& run, std::string_view command_tail) {
  try {
    run.channels.CloseAll();
    try {  // the general trap, armed for the whole run
      StartRun(run, command_tail);
    } catch (const Failure& failure) {
      RunHandler(run, [&] { GeneralHandler(run, failure); });
    }
  } catch (const RunEnded& end) {
    return end.exit_status;
  }
  return kExitFailure;  // every path above ends the run
}

}  // namespace quorvell
