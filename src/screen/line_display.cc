#include "screen/line_display.h"

#include <algorithm>

#include "screen/cp437.h"

namespace quorvell {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kEraseOne[] = "\b \b";

bool Blank(unsigned char byte) { return byte == ' ' || byte == 0; }

// The row's bytes without its trailing blanks.
std::string Trimmed(const Screen& screen, int row) {
  int end = Screen::kColumns;
  while (end > 0 && Blank(screen.Cell(row, end - 1))) --end;
  return screen.RowBytes(row).substr(0, static_cast<std::size_t>(end));
}

std::string Glyphs(std::string_view bytes) {
  std::string out;
  for (char c : bytes) out += Cp437Utf8(static_cast<unsigned char>(c));
  return out;
}

// The cells from `from` up to, not including, `to`, in reading order.
std::string CellsBetween(const Screen& screen, CellPosition from, CellPosition to) {
  std::string out;
  for (CellPosition at = from; at.row < to.row || (at.row == to.row && at.column < to.column);) {
    out.push_back(static_cast<char>(screen.Cell(at.row, at.column)));
    if (++at.column == Screen::kColumns) {
      at.column = 0;
      if (++at.row == Screen::kRows) break;
    }
  }
  return out;
}

// The last row of the final screen text.
int LastFinalRow(const Screen& screen) {
  int last = screen.tracked_cursor().row - 1;
  for (int row = Screen::kRows - 1; row > last; --row)
    if (!Trimmed(screen, row).empty()) return row;
  return last;
}

}  // namespace

void LineDisplay::Refresh(const Screen& screen) {
  last_screen_ = &screen;
  if (port_.TakeScreenLeft()) StartOver();
  port_.TakeRedrawRequest();  // lines do not depend on the window's size
  if (!port_.InForeground()) return;
  if (!leave_set_) {
    // A signal that ends or stops the run ends the open line first, so the
    // shell's own text starts on a line of its own.
    port_.SetLeaveSequence(kLineEnd);
    leave_set_ = true;
  }
  std::string out;
  Update(screen, out);
  port_.Write(out);
}

void LineDisplay::StartOver() {
  information_due_ = !information_.empty();
  for (std::string& row : printed_) row.clear();
  next_row_ = 0;
  open_ = false;
  open_row_ = -1;
  typing_ = false;
  echoed_.clear();
  leave_set_ = false;
}

void LineDisplay::Update(const Screen& screen, std::string& out) {
  if (typing_ && !screen.reading_line()) EndTyping(screen, out);

  bool all_blank = true;
  for (int row = 0; row < Screen::kRows && all_blank; ++row) all_blank = Trimmed(screen, row).empty();
  if (all_blank) {
    // A cleared screen: the next one is written from its top row.
    for (std::string& row : printed_) row.clear();
    next_row_ = 0;
    open_row_ = -1;
    return;
  }

  // The rows from where the operator types on are the echo's (also those
  // of a line typed before a stop, shown again).
  int typing_row = typing_                ? typing_start_.row
                   : screen.reading_line() ? screen.tracked_cursor().row
                                           : Screen::kRows;
  for (int row = 0; row < typing_row; ++row) {
    std::string text = Trimmed(screen, row);
    std::string& printed = printed_[row];
    if (text == printed) continue;
    if (text.empty()) {
      printed.clear();
      if (row == open_row_) open_row_ = -1;
      continue;
    }
    if (open_ && row == open_row_ && text.starts_with(printed)) {
      // The row goes on where the line stands ("Can't find " + a name).
      out += Glyphs(std::string_view(text).substr(printed.size()));
    } else {
      StartLine(row, out);
      out += Glyphs(text);
    }
    printed = text;
  }
  if (screen.reading_line()) Echo(screen, out);
}

void LineDisplay::StartLine(int row, std::string& out) {
  if (open_) out += kLineEnd;
  if (row >= next_row_) {
    for (int blank = next_row_; blank < row; ++blank) out += kLineEnd;
    next_row_ = row + 1;
  }
  open_ = true;
  open_row_ = row;
}

void LineDisplay::Echo(const Screen& screen, std::string& out) {
  if (!typing_) {
    // Typing starts on a fresh line below what is shown.
    typing_ = true;
    typing_start_ = screen.tracked_cursor();
    typing_last_row_ = typing_start_.row;
    echoed_.clear();
    StartLine(typing_start_.row, out);
    // The information row, just above where the operator types.
    if (information_due_) {
      out += Glyphs(information_) + kLineEnd;
      information_due_ = false;
    }
    open_row_ = -1;
    out += Glyphs(screen.RowBytes(typing_start_.row).substr(0, typing_start_.column));
  }
  std::string typed = CellsBetween(screen, typing_start_, screen.visible_cursor());
  std::size_t kept = 0;
  while (kept < typed.size() && kept < echoed_.size() && typed[kept] == echoed_[kept]) ++kept;
  for (std::size_t erased = kept; erased < echoed_.size(); ++erased) out += kEraseOne;
  out += Glyphs(std::string_view(typed).substr(kept));
  echoed_ = typed;
  typing_last_row_ = std::max(typing_last_row_, screen.visible_cursor().row);
}

void LineDisplay::EndTyping(const Screen& screen, std::string& out) {
  out += kLineEnd;
  open_ = false;
  open_row_ = -1;
  for (int row = typing_start_.row; row <= typing_last_row_ && row < Screen::kRows; ++row)
    printed_[row] = Trimmed(screen, row);
  next_row_ = std::max(next_row_, typing_last_row_ + 1);
  typing_ = false;
  echoed_.clear();
}

void LineDisplay::Bell() { port_.Write("\a"); }

void LineDisplay::ShowInformation(std::string_view text) {
  information_ = text;
  information_due_ = !information_.empty();
}

void LineDisplay::Redraw() {
  if (last_screen_ != nullptr) Refresh(*last_screen_);
}

void LineDisplay::Close(const Screen& screen, bool leave_final_text) {
  std::string out;
  // Also from the background: the final screen must reach the terminal.
  Update(screen, out);
  if (open_) out += kLineEnd;
  open_ = false;
  if (leave_final_text) {
    for (int blank = next_row_; blank <= LastFinalRow(screen); ++blank) out += kLineEnd;
  }
  port_.SetLeaveSequence({});
  port_.Write(out);
}

}  // namespace quorvell
