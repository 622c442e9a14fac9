/*
 * Runs LineDisplay against a fake terminal and compares what it wrote, cut into lines, with
 * expected lines or with the final screen text. LineRun joins a whole fake run to the display: its
 * hooks pass on each refreshed screen and each information text, and Close then writes what is
 * left, so Close comes after the run. The tests cover typing and erasing, a run in the background,
 * the return from a stop and the leave sequence; the last one puts a Screen straight on the
 * display.
 */
#include "screen/line_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/text_table.h"
#include "support/run_fakes.h"
#include "support/terminal_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;
using testing::FakeTerminalPort;
using testing::PrintedLines;

constexpr char kListingFile[] = "~~~~~~~~.~~~";
const std::string kTitle(TextTable()[kBannerRun]);

// Text that ends with a line end can leave an empty line at the back, which is dropped. Only one
// goes, so further blank rows at the end of a screen still count.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines = PrintedLines(text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The final screen text as lines.
std::vector<std::string> FinalLines(const Screen& screen) {
  std::vector<std::string> lines;
  std::string text = FinalScreenText(screen);
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A board of one area, C:\FILES, whose listing holds two new files, run on
// fakes with a line display over the fake terminal.
struct LineRun {
  // The hooks capture this, so a LineRun must not be copied or moved.
  LineRun() {
    // The path starts at offset 164, after the filler, and ends with a zero byte, added as a
    // one-character string because appending a literal would lose it.
    fake.files.files["SYSTEM.BBS"] = std::string(164, 'A') + "C:\\FILES" + std::string(1, '\0');
    fake.files.files["C:\\FILES\\FILES.BBS"] = "";
    fake.interpreter.on_run = [this](std::string_view) {
      fake.files.files[kListingFile] =
          "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n"
          "ONE      ZIP       100   1-05-94   3:04p\r\n"
          "TWO      ZIP       100   1-05-94   3:04p\r\n"
          "        2 File(s)     123456 bytes free\r\n";
    };
    fake.display.on_refresh = [this](const Screen& screen) {
      // Called before the display's own Refresh, so a test can change the port and have this same
      // Refresh see it.
      if (on_refresh) on_refresh();
      display.Refresh(screen);
    };
    fake.display.on_information = [this](std::string_view text) { display.ShowInformation(text); };
  }

  std::vector<std::string> Run(std::string_view tail) {
    fake.Run(tail);
    display.Close(fake.screen, true);
    return LinesOf(port.written);
  }

  FakeTerminalPort port;
  LineDisplay display{port};
  FakeRun fake;
  std::function<void()> on_refresh;
};

TEST(LineDisplay, ManualRunShowsEachScreenAsLinesAndEchoesTheTyping) {
  LineRun run;
  run.fake.keyboard.Type("first");
  run.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  run.fake.keyboard.Type("secx");
  run.fake.keyboard.Push(Key::Of(Key::Kind::kBackspace));
  run.fake.keyboard.Type("abc");
  run.fake.keyboard.Push(Key::Of(Key::Kind::kEscape));
  run.fake.keyboard.Type("ond");
  run.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  std::vector<std::string> lines = run.Run("/M");

  std::string rule(69, '~');
  // The information row is a line of its own above each typed line (these
  // entry lines are not in DIR's columns: no size, no date).
  std::string keys = "  Tab archive text  Ctrl-N skip  Ctrl-C stop";
  // Row 4 first holds "Working on..." and then the prompt, and a changed row is written again on a
  // new line, so both stand here. Row 6 is the blank one, and the typing is on row 7, below the
  // information line.
  std::vector<std::string> first_screens = {
      kTitle, rule, "", "", "Working on File Area #0.  Please wait...",
      "Please Enter a File Description for C:\\FILES\\ONE.ZIP",
      "(Descriptions longer than 48 characters will be truncated)", "",
      "1 of 2 new in area 0" + keys, "first",
      kTitle, rule, "", "",
      "Please Enter a File Description for C:\\FILES\\TWO.ZIP",
      "(Descriptions longer than 48 characters will be truncated)", "",
      "2 of 2 new in area 0" + keys, "ond",
      kTitle, rule, "", "", "Working on File Area #1.  Please wait...", "", "",
      "Hmmm... I can't find the SYSTEM1.BBS file!!!",
      "Working on File Area #2.  Please wait..."};
  // Ends the test if there are too few lines, since the range below would run past the end.
  ASSERT_GE(lines.size(), first_screens.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + first_screens.size()),
            first_screens);
  // Backspace erases with backspace-blank-backspace; Esc does that for each
  // character typed.
  std::string erase_six;
  // "sec", left after the Backspace, and "abc" make six characters to erase.
  for (int i = 0; i < 6; ++i) erase_six += "\b \b";
  EXPECT_NE(run.port.written.find("secx\b \babc" + erase_six + "ond"), std::string::npos);

  // The summary ends the lines as the final screen text would.
  std::vector<std::string> final_lines = FinalLines(run.fake.screen);
  ASSERT_GE(lines.size(), final_lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - final_lines.size(), lines.end()), final_lines);
  EXPECT_EQ(run.fake.files.files["C:\\FILES\\FILES.BBS"],
            "ONE.ZIP      first\r\nTWO.ZIP      ond\r\n");
}

TEST(LineDisplay, TheLastScreenEndsTheLinesAsTheFinalScreenText) {
  struct Case {
    const char* what;
    const char* tail;
    bool missing_files_bbs;
    std::size_t screens_before;  // lines of the screens before the last
  } cases[] = {
      {"help", "/H", false, 0},
      // "Can't find " and the name come in two pieces onto one row.
      {"can't find", "/B", true, 5},
  };
  for (const Case& c : cases) {
    LineRun run;
    if (c.missing_files_bbs) run.fake.files.files.erase("C:\\FILES\\FILES.BBS");
    std::vector<std::string> lines = run.Run(c.tail);
    std::vector<std::string> final_lines = FinalLines(run.fake.screen);
    // The exact count also catches a row written twice: the name must go on along the open "Can't
    // find " line, not start another.
    ASSERT_EQ(lines.size(), c.screens_before + final_lines.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + c.screens_before, lines.end()), final_lines)
        << c.what;
  }
}

TEST(LineDisplay, NothingIsWrittenInTheBackgroundAndTheFinalScreenStillArrives) {
  LineRun run;
  run.port.foreground = false;
  // Calls the fake's Run, as LineRun's own would also Close and so write before the check.
  run.fake.Run("/H");
  EXPECT_EQ(run.port.written, "");
  run.display.Close(run.fake.screen, true);
  EXPECT_EQ(LinesOf(run.port.written), FinalLines(run.fake.screen));
}

TEST(LineDisplay, AfterAStopThePromptAndTheTypedTextAreShownAgain) {
  LineRun run;
  run.fake.keyboard.Type("ab");
  run.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  run.fake.keyboard.Type("x");
  run.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  // Also marks that the stop has been played, so it happens once; the shell's text makes it
  // nonzero.
  std::size_t written_before_stop = 0;
  run.on_refresh = [&] {
    // While "ab" is on the line: the shell writes its own text, then fg.
    if (run.fake.screen.reading_line() && testing::TrimmedRow(run.fake.screen, 7) == "ab" &&
        written_before_stop == 0) {
      run.port.written += "\r\n[1]+  Stopped\r\n$ fg\r\n";
      written_before_stop = run.port.written.size();
      // Makes the Refresh that follows forget what it had written and show the rows, the
      // information and the echo anew.
      run.port.screen_left = true;
    }
  };
  run.Run("/M");
  ASSERT_NE(written_before_stop, 0u);
  std::vector<std::string> after = LinesOf(run.port.written.substr(written_before_stop));
  ASSERT_GE(after.size(), 10u);
  // Rows 0 to 6 take seven lines, as row 4 already holds the prompt by now; the information is
  // therefore at index 7 and the typed row at 8.
  EXPECT_EQ(after[0], kTitle);
  EXPECT_EQ(after[5], "(Descriptions longer than 48 characters will be truncated)");
  EXPECT_EQ(after[7], "1 of 2 new in area 0  Tab archive text  Ctrl-N skip  Ctrl-C stop");
  EXPECT_EQ(after[8], "ab");
  EXPECT_EQ(after[9], kTitle);  // the typed text once, as the echo
}

TEST(LineDisplay, ASignalEndsTheOpenLineFirst) {
  FakeTerminalPort port;
  LineDisplay display(port);
  testing::ScriptedKeyboard keyboard;
  Screen screen(display, keyboard);
  screen.ShowText("Working");
  EXPECT_EQ(port.leave_sequence, "\r\n");
  // Without the final text only the open line is ended, so one line end and no blank rows follow
  // "Working".
  display.Close(screen, false);
  EXPECT_EQ(port.leave_sequence, "");
  EXPECT_EQ(port.written, "Working\r\n");
}

}  // namespace
}  // namespace quorvell
