#include "listing/add_entry.h"

#include "failure/stages.h"
#include "listing/batch_description.h"
#include "listing/descriptions.h"
#include "platform/failure.h"
#include "run/run_log_events.h"
#include "run/run_state.h"
#include "screen/text_table.h"

namespace quorvell {

namespace {

Text AskForDescription(RunState& run, std::string_view name_key) {
  Screen& screen = run.screen;
  screen.CursorTo(0);
  screen.CursorTo(4);
  screen.ShowText("Please Enter a File Description for " + UpperCase(run.area_path) +
                  "\\" + Text(name_key) + "\r\n");
  screen.ShowText("(Descriptions longer than 48 characters will be truncated)\r\n");
  screen.CursorTo(0);
  screen.CursorTo(7);
  screen.ShowText(Text(78, ' '));
  screen.Locate(8, 1);
  screen.Beep();
  try {
    return LeadingPart(screen.ReadOperatorLine(), kMaxDescription);
  } catch (Failure& failure) {
    // The error screen names only the stage; say what the keyboard lacked.
    if (failure.number() == kDeviceIoError)
      failure.set_subject("").set_reason(kNoTerminalReason).set_todo(kNoTerminalTodo);
    throw;
  }
}

}  // namespace

void AddEntry(RunState& run, std::string_view name_key) {
  if (run.run_mode == RunMode::kManual) {
    Text description = AskForDescription(run, name_key);
    run.routine_name = stage::kPrintManual;
    run.channels.AppendLine(kFilesBbsChannel, Joined(name_key, description));
    ++run.new_file_count;
    LogFileAdded(run, name_key, DescriptionSource::kTyped);
    run.screen.CursorTo(0);
    ShowBanner(run.screen);
  } else {
    run.routine_name = stage::kPrintBatch;
    BatchEntry entry = BatchEntryFor(run, name_key);
    run.channels.AppendLines(kFilesBbsChannel, entry.lines);
    ++run.new_file_count;
    LogFileAdded(run, name_key, entry.source);
  }
}

}  // namespace quorvell
