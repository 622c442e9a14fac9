// The 80 x 25 text screen as the program sees it through the BIOS: cells, the
// teletype output position, the separate tracked cursor, and the line editor.
#pragma once

#include <array>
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
  // The operator's line, typed and echoed at the tracked cursor.
  Text ReadOperatorLine();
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
  void NextRow();
  void ScrollUp(int last_row);
  void EraseLastTyped();
  // The editing keys up to Enter; the tracked cursor then goes below.
  Text EditTypedLine();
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
