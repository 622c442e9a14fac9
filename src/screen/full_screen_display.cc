#include "screen/full_screen_display.h"

#include <algorithm>

#include "screen/cp437.h"

namespace quorvell {

FullScreenDisplay::FullScreenDisplay(TerminalPort& port, TerminalCodes codes)
    : port_(port), codes_(std::move(codes)) {}

void FullScreenDisplay::Restart(std::string& out) {
  window_ = port_.Size();
  if (window_.rows <= 0 || window_.columns <= 0) window_ = {Screen::kRows, Screen::kColumns};
  out += codes_.clear;
  for (auto& row : shown_) row.fill(' ');
  // Whether the cursor shows is not known after a resize; Paint settles it.
  cursor_known_ = false;
  note_shown_ = false;
  information_below_.clear();
  restart_wanted_ = false;

  std::string leave = codes_.normal_attributes + codes_.show_cursor;
  if (codes_.enter_screen.empty())
    leave += codes_.move_to(window_.rows - 1, 0) + "\r\n";
  else
    leave += codes_.leave_screen;
  port_.SetLeaveSequence(leave);
}

void FullScreenDisplay::Refresh(const Screen& screen) {
  last_screen_ = &screen;
  if (port_.TakeScreenLeft()) entered_ = false;
  if (port_.TakeRedrawRequest()) restart_wanted_ = true;
  // A background job draws nothing; it starts afresh in the foreground.
  if (!port_.InForeground()) return;

  std::string out;
  if (!entered_) {
    out += codes_.enter_screen;
    out += codes_.normal_attributes;
    entered_ = true;
    Restart(out);
  } else if (restart_wanted_) {
    Restart(out);
  }
  Paint(screen, out);
  if (!out.empty()) port_.Show(out, ResumeFrame());
}

std::string FullScreenDisplay::Note() const {
  std::string_view note = kSmallWindowNote;
  return codes_.move_to(window_.rows - 1, 0) +
         std::string(note.substr(0, static_cast<std::size_t>(std::max(0, window_.columns - 1))));
}

std::string_view FullScreenDisplay::InformationToShow() const {
  if (window_.rows < Screen::kRows || window_.columns < Screen::kColumns) return {};
  return information_;
}

void FullScreenDisplay::ShowInformation(std::string_view text) {
  information_ = text.substr(0, Screen::kColumns - 1);
}

void FullScreenDisplay::PaintInformationBelow(std::string& out) {
  std::string_view want = window_.rows > Screen::kRows ? InformationToShow() : std::string_view();
  if (want == information_below_) return;
  out += codes_.move_to(window_.rows - 1, 0);
  for (char c : want) out += Cp437Utf8(static_cast<unsigned char>(c));
  if (information_below_.size() > want.size())
    out += std::string(information_below_.size() - want.size(), ' ');
  information_below_ = want;
}

std::string FullScreenDisplay::ResumeFrame() const {
  std::string frame = codes_.enter_screen + codes_.normal_attributes + codes_.clear;
  for (int row = 0; row < painted_rows_; ++row) {
    int end = painted_columns_;
    while (end > 0 && shown_[row][end - 1] == ' ') --end;
    if (end == 0) continue;
    frame += codes_.move_to(row, 0);
    for (int column = 0; column < end; ++column) frame += Cp437Utf8(shown_[row][column]);
  }
  if (note_shown_) frame += Note();
  if (!information_below_.empty()) {
    frame += codes_.move_to(window_.rows - 1, 0);
    for (char c : information_below_) frame += Cp437Utf8(static_cast<unsigned char>(c));
  }
  if (cursor_shown_)
    frame += codes_.move_to(cursor_.row, cursor_.column) + codes_.show_cursor;
  else
    frame += codes_.hide_cursor;
  return frame;
}

void FullScreenDisplay::Paint(const Screen& screen, std::string& out) {
  bool small = window_.rows < Screen::kRows || window_.columns < Screen::kColumns;
  // The note takes the last row when that row would show the screen.
  int rows = std::min(Screen::kRows, window_.rows - (small && window_.rows <= Screen::kRows));
  int columns = std::min(Screen::kColumns, window_.columns);
  painted_rows_ = rows;
  painted_columns_ = columns;

  // In a window of 25 rows the information row is the screen's last row:
  // painted over the model's cells there, which the prompts never use.
  std::string_view information = InformationToShow();
  int information_row = !information.empty() && window_.rows == Screen::kRows ? window_.rows - 1 : -1;

  bool wrote = false;
  int at_row = -1, at_column = -1;  // where writing goes on without a move
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      unsigned char byte = screen.Cell(row, column);
      if (row == information_row)
        byte = static_cast<std::size_t>(column) < information.size()
                   ? static_cast<unsigned char>(information[column])
                   : ' ';
      if (shown_[row][column] == byte) continue;
      if (row != at_row || column != at_column) out += codes_.move_to(row, column);
      out += Cp437Utf8(byte);
      shown_[row][column] = byte;
      at_row = row;
      // Past the last column the terminal's own wrap rules apply.
      at_column = column + 1 < window_.columns ? column + 1 : -1;
      wrote = true;
    }
  }
  // The note stops short of the last column: on some terminals writing the
  // bottom-right cell scrolls the screen. (The model itself never keeps a
  // character there: writing it wraps and scrolls.)
  if (small && !note_shown_) {
    out += Note();
    note_shown_ = true;
    wrote = true;
  }
  std::size_t before = out.size();
  PaintInformationBelow(out);
  if (out.size() != before) wrote = true;

  bool want_cursor = screen.cursor_visible();
  CellPosition cursor = screen.visible_cursor();
  cursor.row = std::clamp(cursor.row, 0, std::max(0, rows - 1));
  cursor.column = std::clamp(cursor.column, 0, std::max(0, columns - 1));
  bool changes = !cursor_known_ || want_cursor != cursor_shown_;
  if (want_cursor) {
    if (wrote || changes || !(cursor == cursor_)) out += codes_.move_to(cursor.row, cursor.column);
    if (changes) out += codes_.show_cursor;
  } else if (changes) {
    out += codes_.hide_cursor;
  }
  cursor_known_ = true;
  cursor_shown_ = want_cursor;
  cursor_ = cursor;
}

void FullScreenDisplay::Bell() { port_.Write(codes_.bell); }

void FullScreenDisplay::Redraw() {
  if (last_screen_ != nullptr) Refresh(*last_screen_);
}

void FullScreenDisplay::Close(const Screen& screen, bool leave_final_text) {
  std::string out;
  // A stop may have left the screen already, with no return to it since.
  if (port_.TakeScreenLeft()) entered_ = false;
  if (entered_) {
    out += codes_.normal_attributes + codes_.show_cursor;
    if (!codes_.enter_screen.empty()) {
      out += codes_.leave_screen;
    } else if (leave_final_text) {
      // No alternate screen: the text stands where our screen stood.
      out += codes_.clear;
    } else {
      out += codes_.move_to(window_.rows - 1, 0) + "\r\n";
    }
    entered_ = false;
  }
  port_.SetLeaveSequence({});
  if (leave_final_text) out += FinalScreenText(screen);
  port_.Write(out);
}

}  // namespace quorvell
