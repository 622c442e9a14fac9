/*
 * Checks the bytes FullScreenDisplay writes by playing them back. A Screen draws through the
 * display into a fake port, which gathers the output in `port.written`; an AnsiScreen then replays
 * that text, and its rows are compared with the model's own. Window size, foreground state, stops
 * and redraw requests are set as plain fields on the port, so no real terminal or signal is
 * involved. The stop tests also replay the leave sequence and the resume frame that the display
 * hands to the port.
 */
#include "screen/full_screen_display.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "screen/cp437.h"
#include "screen/text_table.h"
#include "support/run_fakes.h"
#include "support/terminal_fakes.h"

namespace quorvell {
namespace {

using testing::AnsiScreen;
using testing::FakeTerminalPort;
using testing::TrimmedRow;

// Plays its keys; before each one it lets the test look at the terminal.
class WatchedKeyboard : public Keyboard {
 public:
  // The hook runs before the queue is looked at, so it sees the terminal as it stands while a key
  // is awaited. A script that runs out raises a device error instead of reading the front of an
  // empty deque.
  Key NextKey() override {
    if (before_key) before_key();
    if (keys.empty()) Raise(kDeviceIoError);
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
  std::deque<Key> keys;
  std::function<void()> before_key;
};

// A prompt screen drawn with the built-in ANSI codes on a fake terminal,
// read back through a small ANSI terminal of the window's size.
class FullScreenTest : public ::testing::Test {
 protected:
  void DrawPrompt() { DrawOn(screen); }
  static void DrawOn(Screen& screen) {
    ShowBanner(screen);
    screen.CursorTo(4);
    // With the 20 stars this line is 73 characters long: it fits the 80 columns of the model but
    // is cut by the 60 and 40 column windows used below.
    screen.ShowText("Please Enter a File Description for C:\\FILES\\WIDE.TXT" + std::string(20, '*') +
                    "\r\n(Descriptions longer than 48 characters will be truncated)\r\n");
    screen.CursorTo(7);
    screen.ShowText(std::string(78, ' '));
    // Locate counts from 1, so this is row 7, column 0 in the numbering the tests use.
    screen.Locate(8, 1);
  }
  // The terminal as a person sees it after everything written so far.
  AnsiScreen Seen(int rows, int columns) {
    // All output since the start is replayed at the given size, including what was drawn for an
    // earlier one. That works after a resize because Restart writes a clear before it paints
    // again.
    AnsiScreen seen(rows, columns);
    seen.Feed(port.written);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(seen.unknown_sequences.empty()) << seen.unknown_sequences.front();
    return seen;
  }
  AnsiScreen Seen() { return Seen(port.size.rows, port.size.columns); }
  void Resize(int rows, int columns) {
    // The display takes the window's size only in Restart. Without the redraw request the next
    // Refresh would go on painting for the old size.
    port.size = {rows, columns};
    port.redraw_requested = true;
  }

  // The order of these four matters: the display is built on the port, and the screen on the
  // display and the keyboard.
  FakeTerminalPort port;
  FullScreenDisplay display{port, TerminalCodes::Ansi()};
  WatchedKeyboard keyboard;
  Screen screen{display, keyboard};
};

TEST_F(FullScreenTest, DrawsTheModelWithTheCursorShownOnlyWhileALineIsTyped) {
  DrawPrompt();
  AnsiScreen seen = Seen();
  for (int row = 0; row < Screen::kRows; ++row)
    EXPECT_EQ(seen.Row(row), TrimmedRow(screen, row)) << "row " << row;
  EXPECT_FALSE(seen.cursor_visible);

  keyboard.keys = {Key::Character('a'), Key::Character('b'), Key::Of(Key::Kind::kEnter)};
  std::vector<std::string> cursors;
  // Called once per key, before it is handed over: ahead of 'a', of 'b' and of Enter. The cursor
  // has therefore moved on by 0, 1 and 2 columns.
  keyboard.before_key = [&] {
    AnsiScreen now = Seen();
    cursors.push_back(std::to_string(now.cursor_row) + "," + std::to_string(now.cursor_column) +
                      (now.cursor_visible ? " on" : " off"));
  };
  screen.ReadOperatorLine();
  EXPECT_EQ(cursors, (std::vector<std::string>{"7,0 on", "7,1 on", "7,2 on"}));
  seen = Seen();
  EXPECT_FALSE(seen.cursor_visible);
  EXPECT_EQ(seen.Row(7), "ab");
}

TEST_F(FullScreenTest, ASmallWindowShowsTheTopLeftAndANoteUntilItIsBigEnough) {
  // Nothing has been drawn yet, so the first Refresh reads this size without a redraw request.
  // Paint gives the screen 20 - 1 = 19 rows, and the note gets row 19.
  port.size = {20, 60};
  DrawPrompt();
  AnsiScreen small = Seen();
  for (int row = 0; row < 19; ++row)
    EXPECT_EQ(small.Row(row), TrimmedRow(screen, row).substr(0, 60)) << "row " << row;
  EXPECT_EQ(small.Row(19), FullScreenDisplay::kSmallWindowNote);

  // Grown: drawn whole at the next refresh, with no note left anywhere.
  Resize(30, 100);
  display.Redraw();
  AnsiScreen grown = Seen();
  for (int row = 0; row < Screen::kRows; ++row)
    EXPECT_EQ(grown.Row(row), TrimmedRow(screen, row)) << "row " << row;
  for (int row = Screen::kRows; row < 30; ++row) EXPECT_EQ(grown.Row(row), "") << "row " << row;

  // Only narrower: the note goes below the screen, every row is shown.
  Resize(26, 40);
  display.Redraw();
  AnsiScreen narrow = Seen();
  EXPECT_EQ(narrow.Row(4), TrimmedRow(screen, 4).substr(0, 40));
  EXPECT_EQ(narrow.Row(25), std::string(FullScreenDisplay::kSmallWindowNote).substr(0, 39));
  // The model never follows the window.
  EXPECT_EQ(TrimmedRow(screen, 4).size(), 73u);
}

TEST_F(FullScreenTest, NothingIsDrawnInTheBackgroundAndAllOnceInTheForeground) {
  // Refresh returns before it marks the screen as entered. The first one in the foreground
  // therefore still clears the terminal and paints every cell that is not blank.
  port.foreground = false;
  DrawPrompt();
  EXPECT_EQ(port.written, "");
  port.foreground = true;
  // Drawing one character brings on that refresh; the rows drawn in the background must appear
  // along with it.
  screen.ShowText("x");
  AnsiScreen seen = Seen();
  EXPECT_EQ(seen.Row(0), TrimmedRow(screen, 0));
  EXPECT_EQ(seen.Row(7), TrimmedRow(screen, 7));
}

TEST_F(FullScreenTest, AfterAStopTheScreenComesBackWhole) {
  struct Case {
    const char* what;
    WindowSize window;
    bool typing;
  } cases[] = {{"at a prompt", {25, 80}, true}, {"in the sweep, small window", {20, 60}, false}};
  for (const Case& c : cases) {
    // These locals hide the fixture's members of the same names, so each case starts with an empty
    // `written` and a display that has drawn nothing.
    FakeTerminalPort port;
    port.size = c.window;
    FullScreenDisplay display(port, TerminalCodes::Ansi());
    WatchedKeyboard keyboard;
    Screen screen(display, keyboard);
    DrawOn(screen);
    // The shell's text clears the terminal, so only the resume frame can bring the rows back.
    std::string stopped_by_shell = "\x1b[2J\x1b[1;1H[1]+  Stopped\r\n$ fg";
    // The signal handler writes the leave sequence, later the resume frame;
    // the next refresh then changes nothing.
    auto check_resumed = [&] {
      AnsiScreen seen(c.window.rows, c.window.columns);
      seen.Feed(port.written + port.leave_sequence + stopped_by_shell + port.resume_frame);
      EXPECT_TRUE(seen.unknown_sequences.empty()) << c.what;
      // The note takes the last row of a small window: 20 rows leave 19 to compare, 25 leave all
      // 25.
      int rows = c.window.rows < Screen::kRows ? c.window.rows - 1 : Screen::kRows;
      for (int row = 0; row < rows; ++row)
        EXPECT_EQ(seen.Row(row), TrimmedRow(screen, row).substr(0, c.window.columns)) << c.what << " row " << row;
      if (rows < c.window.rows) {
        EXPECT_EQ(seen.Row(c.window.rows - 1), FullScreenDisplay::kSmallWindowNote);
      }
      EXPECT_EQ(seen.cursor_visible, c.typing) << c.what;
      if (c.typing) {
        EXPECT_EQ(seen.cursor_column, 2) << c.what;
      }
    };
    if (c.typing) {
      keyboard.keys = {Key::Character('a'), Key::Character('b'), Key::Of(Key::Kind::kEnter)};
      int calls = 0;
      keyboard.before_key = [&] {
        // The third call comes before Enter is handed over: "ab" is on the line, and the cursor is
        // shown at column 2.
        if (++calls == 3) check_resumed();
      };
      screen.ReadOperatorLine();
    } else {
      check_resumed();
    }

    // When the handler could not draw (the run came back in the
    // background), the next refresh in the foreground draws it all.
    port.written += port.leave_sequence + stopped_by_shell;
    // This flag makes Refresh enter the screen anew. The resume frame is left out of the replay
    // here, so the rows can only come from the redraw.
    port.screen_left = true;
    port.redraw_requested = true;
    display.Redraw();
    AnsiScreen seen(c.window.rows, c.window.columns);
    seen.Feed(port.written);
    EXPECT_EQ(seen.Row(4), TrimmedRow(screen, 4).substr(0, c.window.columns)) << c.what;
    EXPECT_EQ(seen.Row(0), TrimmedRow(screen, 0).substr(0, c.window.columns)) << c.what;
  }
}

// 74 characters, under the limit of 79, so it is shown uncut.
constexpr char kInformation[] = "2 of 3 new in area 0  9 bytes  1-05-94  Tab archive text  ^N skip  ^C stop";

TEST_F(FullScreenTest, TheInformationRowTakesTheWindowsLastRowWhereThereIsRoom) {
  struct Case {
    const char* what;
    WindowSize window;
    int row;  // where it shows, -1 for nowhere
  } cases[] = {{"80 x 25", {25, 80}, 24}, {"taller and wider", {30, 100}, 29}, {"too small", {20, 60}, -1},
               {"one column short", {25, 79}, -1}};
  for (const Case& c : cases) {
    FakeTerminalPort port;
    port.size = c.window;
    FullScreenDisplay display(port, TerminalCodes::Ansi());
    WatchedKeyboard keyboard;
    Screen screen(display, keyboard);
    // Set before drawing, as the display only stores the text and shows it from the next Refresh
    // on.
    screen.ShowInformation(kInformation);
    DrawOn(screen);
    AnsiScreen seen(c.window.rows, c.window.columns);
    seen.Feed(port.written);
    for (int row = 0; row < c.window.rows; ++row) {
      if (row == c.row) {
        EXPECT_EQ(seen.Row(row), kInformation) << c.what;
      } else if (row < Screen::kRows && row < c.window.rows - (c.row < 0)) {
        EXPECT_EQ(seen.Row(row), TrimmedRow(screen, row).substr(0, c.window.columns)) << c.what << " row " << row;
      }
    }
    if (c.row < 0) {
      // A window of 25 x 79 has rows enough, but one missing column already makes it small: the
      // note replaces the information on row 24.
      EXPECT_EQ(seen.Row(c.window.rows - 1),
                std::string(FullScreenDisplay::kSmallWindowNote).substr(0, c.window.columns - 1))
          << c.what;
    }
    // Never part of the model, nor of the final screen text.
    EXPECT_EQ(TrimmedRow(screen, 24), "") << c.what;
    EXPECT_EQ(FinalScreenText(screen).find("new in area"), std::string::npos) << c.what;
  }
}

TEST_F(FullScreenTest, TheInformationRowFollowsResizesAndGoesWhenTakenAway) {
  screen.ShowInformation(kInformation);
  DrawPrompt();
  EXPECT_EQ(Seen().Row(24), kInformation);
  Resize(20, 60);
  display.Redraw();
  EXPECT_EQ(Seen().Row(19), FullScreenDisplay::kSmallWindowNote);
  Resize(30, 100);
  display.Redraw();
  AnsiScreen grown = Seen();
  EXPECT_EQ(grown.Row(29), kInformation);
  EXPECT_EQ(grown.Row(24), "");
  // A shorter text leaves nothing of the longer one.
  screen.ShowInformation("3 of 3 new in area 0");
  // Writing an empty text brings on a Refresh without adding a character. The new text has 20
  // characters against 74, so 54 blanks must follow it.
  screen.ShowText("");
  EXPECT_EQ(Seen().Row(29), "3 of 3 new in area 0");
  screen.ShowInformation({});
  screen.ShowText("");
  EXPECT_EQ(Seen().Row(29), "");
  Resize(25, 80);
  display.Redraw();
  screen.ShowInformation(kInformation);
  screen.ShowText("");
  EXPECT_EQ(Seen().Row(24), kInformation);
  // In 25 rows the information was painted over the model's last row. Once it is gone, Paint finds
  // that those cells differ from the model and writes the model's blanks back.
  screen.ShowInformation({});
  screen.ShowText("");
  EXPECT_EQ(Seen().Row(24), "");
}

TEST_F(FullScreenTest, TheInformationRowComesBackAfterAStop) {
  // The two sizes take different paths in ResumeFrame: with 25 rows the information is among the
  // painted cells, with 30 it is kept apart and added after them.
  for (WindowSize window : {WindowSize{25, 80}, WindowSize{30, 100}}) {
    FakeTerminalPort port;
    port.size = window;
    FullScreenDisplay display(port, TerminalCodes::Ansi());
    WatchedKeyboard keyboard;
    Screen screen(display, keyboard);
    screen.ShowInformation(kInformation);
    DrawOn(screen);
    AnsiScreen seen(window.rows, window.columns);
    seen.Feed(port.written + port.leave_sequence + "\x1b[2J\x1b[1;1H$ fg" + port.resume_frame);
    EXPECT_EQ(seen.Row(window.rows - 1), kInformation) << window.rows;
    EXPECT_EQ(seen.Row(4), TrimmedRow(screen, 4)) << window.rows;
  }
}

TEST_F(FullScreenTest, ClosingLeavesTheFinalTextWhereTheScreenStood) {
  DrawPrompt();
  display.Close(screen, true);
  EXPECT_EQ(port.leave_sequence, "");
  // The first Refresh wrote the same clear, so the search runs from the end to find the one from
  // Close. Nothing but the final text may follow it.
  std::string tail = port.written.substr(port.written.rfind("\x1b[H\x1b[2J"));
  EXPECT_EQ(tail, "\x1b[H\x1b[2J" + FinalScreenText(screen));
}

}  // namespace
}  // namespace quorvell
