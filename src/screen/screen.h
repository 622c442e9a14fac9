// The 80 x 25 text screen as the program sees it through the BIOS: cells, the
// teletype output position, the separate tracked cursor, and the line editor.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "screen/backend.h"

namespace quorvell {

struct CellPosition {
  int row = 0;
  int column = 0;
  bool operator==(const CellPosition&) const = default;
};

// How the operator ended a line: Enter, or Ctrl-N to pass the file over.
enum class LineEnd { kEnter, kSkip };

struct OperatorLine {
  Text text;
  LineEnd end = LineEnd::kEnter;
  // Enter came on the text that Tab filled in, as it was filled in.
  bool tab_text_kept = false;
};

// The text Tab fills the line with, asked each time Tab is pressed; none when
// there is none to give (Tab then only beeps).
using TabText = std::function<std::optional<Text>()>;

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr std::size_t kMaxTypedLine = 255;

  Screen(Display& display, Keyboard& keyboard);

  // Teletype output: CR, LF (scrolling at row 24), BEL, BS; every other byte
  // is written at the output position, wrapping after column 79.
  void ShowText(std::string_view text);
  // The output position to column 0 of `row`.
  void CursorTo(int row);
  // The tracked cursor to (row - 1, column - 1); error 5 outside 1-25, 1-80.
  void Locate(int row, int column);
  void ClearScreen();
  void Beep();
  // The operator's line, typed and echoed at the tracked cursor. Tab puts
  // `tab_text` in place of what was typed; without it Tab only beeps.
  OperatorLine ReadOperatorLine(const TabText& tab_text = {});
  // Beside the model, never in its cells: the display shows it apart from
  // the screen (see Display::ShowInformation), from the next operation that
  // shows the screen on. Empty to take it away. Never fails.
  void ShowInformation(std::string_view text);
  // The terminal's keys that end and stop the run, to name them.
  JobKeys TerminalJobKeys() { return keyboard_.TerminalJobKeys(); }
  // The output position to any cell; only the runtime's own report of an
  // untrapped error uses it.
  void MoveOutputTo(CellPosition position);
  // The end of a run: the visible cursor at the tracked cursor, switched on.
  void ShowCursorAtTrackedCursor();

  unsigned char Cell(int row, int column) const { return cells_[row][column]; }
  // The row's 80 cells as bytes.
  std::string RowBytes(int row) const;
  CellPosition output_position() const { return output_; }
  CellPosition tracked_cursor() const { return tracked_; }
  CellPosition visible_cursor() const { return visible_cursor_; }
  bool cursor_visible() const { return cursor_visible_; }
  // While ReadOperatorLine waits: the typed text runs from the tracked cursor
  // to the visible one.
  bool reading_line() const { return reading_line_; }

 private:
  void PutCharacter(unsigned char c);
  // Writes `c` into the cell at the output position, whatever byte it is,
  // and moves on, wrapping after column 79.
  void EchoCharacter(unsigned char c);
  void NextRow();
  void ScrollUp(int last_row);
  void EraseLastTyped();
  // The editing keys up to Enter or Ctrl-N; the tracked cursor then goes
  // below.
  OperatorLine EditTypedLine(const TabText& tab_text);
  void Changed();

  Display& display_;
  Keyboard& keyboard_;
  std::array<std::array<unsigned char, kColumns>, kRows> cells_;
  CellPosition output_;
  CellPosition tracked_;
  CellPosition visible_cursor_;
  bool cursor_visible_ = false;
  bool reading_line_ = false;
};

}  // namespace quorvell
