/*
 * Adds one new file's entry to FILES.BBS and counts it, logging where the description came from. A
 * batch run takes the ready entry; a manual run asks the operator first, whose answer decides
 * between a skip, the entry offered by Tab and typed text. The prompt gets the Tab text through a
 * callback, so the archive is not opened unless Tab asks.
 */
#include "listing/add_entry.h"

#include <optional>

#include "failure/stages.h"
#include "listing/batch_description.h"
#include "listing/descriptions.h"
#include "platform/failure.h"
#include "run/run_log_events.h"
#include "run/run_state.h"
#include "screen/text_table.h"

namespace quorvell {

namespace {

// The information row stays while the file is asked about, however the
// asking ends.
class InformationShown {
 public:
  InformationShown(Screen& screen, std::string_view text) : screen_(screen) {
    screen_.ShowInformation(text);
  }
  ~InformationShown() { screen_.ShowInformation({}); }
  InformationShown(const InformationShown&) = delete;
  InformationShown& operator=(const InformationShown&) = delete;

 private:
  Screen& screen_;
};

OperatorLine AskForDescription(RunState& run, std::string_view name_key, const NewFileFacts& facts,
                               const TabText& tab_text) {
  Screen& screen = run.screen;
  InformationShown information(
      screen, PromptInformation({facts.number, facts.of, run.area_index}, facts.dir_line,
                                screen.TerminalJobKeys()));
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
    return screen.ReadOperatorLine(tab_text);
  } catch (Failure& failure) {
    // The error screen names only the stage; say what the keyboard lacked.
    if (failure.number() == kDeviceIoError)
      failure.set_subject("").set_reason(kNoTerminalReason).set_todo(kNoTerminalTodo);
    // The catch is by reference, so the rethrown failure carries the new reason and advice.
    throw;
  }
}

void AddManualEntry(RunState& run, std::string_view name_key, const NewFileFacts& facts) {
  // The file's own entry, looked for at the first Tab and kept for the next
  // ones and for Enter.
  std::optional<std::optional<BatchEntry>> own_entry;
  TabText tab_text = [&]() -> std::optional<Text> {
    // Two levels of optional: the outer one says the sources were asked, the inner one whether
    // they gave a text. A fruitless search is thus not repeated, nor reported twice, at the next
    // Tab.
    if (!own_entry) own_entry = SourcedEntryForPrompt(run, name_key);
    if (!*own_entry) return std::nullopt;
    // The prompt already names the file, so the key is cut off: "CHESS.ZIP    Chess" offers
    // "Chess". Further lines are not shown here.
    return Text((**own_entry).lines.front()).substr(name_key.size());
  };
  OperatorLine line = AskForDescription(run, name_key, facts, tab_text);
  if (line.end == LineEnd::kSkip) {
    LogFileSkipped(run, name_key);
  } else {
    // Set only after the answer, so a failure at the prompt is still shown under the stage before
    // it.
    run.routine_name = stage::kPrintManual;
    if (line.tab_text_kept) {
      // As a batch run writes it: every line of it, in one piece.
      const BatchEntry& entry = **own_entry;
      run.channels.AppendLines(kFilesBbsChannel, entry.lines);
      ++run.new_file_count;
      LogFileAdded(run, name_key, entry.source);
    } else {
      // Typed text is cut to kMaxDescription before it joins the key.
      run.channels.AppendLine(kFilesBbsChannel,
                              Joined(name_key, LeadingPart(line.text, kMaxDescription)));
      ++run.new_file_count;
      LogFileAdded(run, name_key, DescriptionSource::kTyped);
    }
  }
  run.screen.CursorTo(0);
  ShowBanner(run.screen);
}

}  // namespace

void AddEntry(RunState& run, std::string_view name_key, const NewFileFacts& facts) {
  if (run.run_mode == RunMode::kManual) {
    AddManualEntry(run, name_key, facts);
  } else {
    run.routine_name = stage::kPrintBatch;
    BatchEntry entry = BatchEntryFor(run, name_key);
    run.channels.AppendLines(kFilesBbsChannel, entry.lines);
    ++run.new_file_count;
    LogFileAdded(run, name_key, entry.source);
  }
}

}  // namespace quorvell
