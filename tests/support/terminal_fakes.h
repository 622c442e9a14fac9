// A terminal for the live displays' unit tests: the port records what is
// written and plays the window size, the foreground and the signals'
// requests; two small readers turn the bytes back into what a person sees.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/terminal_port.h"

namespace quorvell::testing {

class FakeTerminalPort : public TerminalPort {
 public:
  void Write(std::string_view bytes) override { written += bytes; }
  void Show(std::string_view bytes, std::string_view frame) override {
    written += bytes;
    resume_frame = frame;
  }
  WindowSize Size() override { return size; }
  bool InForeground() override { return foreground; }
  bool TakeRedrawRequest() override { return std::exchange(redraw_requested, false); }
  bool TakeScreenLeft() override { return std::exchange(screen_left, false); }
  void SetLeaveSequence(std::string_view bytes) override { leave_sequence = bytes; }

  std::string written;
  WindowSize size{25, 80};
  bool foreground = true;
  bool redraw_requested = false;
  bool screen_left = false;
  std::string leave_sequence;
  std::string resume_frame;
};

// A printing terminal: CR LF starts a line, BS steps back one column, every
// other byte (UTF-8 sequences whole) is written at the column, over what
// stood there.
std::vector<std::string> PrintedLines(std::string_view bytes);

// A character-cell terminal that knows only the built-in ANSI subset: cursor
// position, erase the screen, cursor on and off. Unknown sequences fail the
// test. Rows come back without their trailing blanks.
struct AnsiScreen {
  explicit AnsiScreen(int rows = 25, int columns = 80);
  void Feed(std::string_view bytes);
  std::string Row(int row) const;

  int rows, columns;
  std::vector<std::vector<std::string>> cells;  // one UTF-8 glyph each
  int cursor_row = 0, cursor_column = 0;
  bool cursor_visible = true;
  std::vector<std::string> unknown_sequences;
};

}  // namespace quorvell::testing
