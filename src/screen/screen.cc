#include "screen/screen.h"

#include "platform/failure.h"

namespace quorvell {

namespace {
constexpr unsigned char kBlank = ' ';

// The terminal is what every area's screen and prompts need: a failure of
// the display or the keyboard ends the run whatever the sysop's setting.
template <typename Operation>
auto OnTheTerminal(Operation&& operation) {
  try {
    return operation();
  } catch (Failure& failure) {
    failure.mark_run_wide();
    throw;
  }
}

constexpr unsigned char kBell = 7;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kCarriageReturn = 13;
// Line input scrolls only the text window; the bottom row stays put.
constexpr int kLastWindowRow = Screen::kRows - 2;
}  // namespace

Screen::Screen(Display& display, Keyboard& keyboard)
    : display_(display), keyboard_(keyboard) {
  for (auto& row : cells_) row.fill(kBlank);
}

std::string Screen::RowBytes(int row) const {
  return std::string(cells_[row].begin(), cells_[row].end());
}

void Screen::ScrollUp(int last_row) {
  for (int row = 0; row < last_row; ++row) cells_[row] = cells_[row + 1];
  cells_[last_row].fill(kBlank);
}

void Screen::NextRow() {
  if (output_.row == kRows - 1)
    ScrollUp(kRows - 1);
  else
    ++output_.row;
}

void Screen::PutCharacter(unsigned char c) {
  switch (c) {
    case kCarriageReturn:
      output_.column = 0;
      return;
    case kLineFeed:
      NextRow();
      return;
    case kBell:
      OnTheTerminal([&] { display_.Bell(); });
      return;
    case kBackspace:
      if (output_.column > 0) --output_.column;
      return;
    default:
      cells_[output_.row][output_.column] = c;
      if (++output_.column == kColumns) {
        output_.column = 0;
        NextRow();
      }
  }
}

void Screen::ShowText(std::string_view text) {
  for (char c : text) PutCharacter(static_cast<unsigned char>(c));
  Changed();
}

void Screen::CursorTo(int row) {
  output_ = {row, 0};
  Changed();
}

void Screen::Locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    Raise(kIllegalFunctionCall);
  tracked_ = {row - 1, column - 1};
}

void Screen::ClearScreen() {
  for (auto& row : cells_) row.fill(kBlank);
  tracked_ = {0, 0};
  Changed();
}

void Screen::Beep() {
  OnTheTerminal([&] { display_.Bell(); });
}

void Screen::Changed() {
  OnTheTerminal([&] { display_.Refresh(*this); });
}

void Screen::EraseLastTyped() {
  if (output_.column > 0) {
    --output_.column;
  } else if (output_.row > 0) {
    --output_.row;
    output_.column = kColumns - 1;
  }
  cells_[output_.row][output_.column] = kBlank;
}

Text Screen::ReadOperatorLine() {
  output_ = tracked_;
  cursor_visible_ = true;
  reading_line_ = true;
  try {
    Text typed = EditTypedLine();
    cursor_visible_ = false;
    reading_line_ = false;
    Changed();
    return typed;
  } catch (...) {
    // A keyboard or display that fails must not leave the cursor showing
    // on the error screen that follows.
    cursor_visible_ = false;
    reading_line_ = false;
    throw;
  }
}

Text Screen::EditTypedLine() {
  Text typed;
  for (;;) {
    visible_cursor_ = output_;
    Changed();
    Key key = OnTheTerminal([&] { return keyboard_.NextKey(); });
    switch (key.kind) {
      case Key::Kind::kCharacter:
        if (key.code >= 32 && key.code <= 126 && typed.size() < kMaxTypedLine) {
          typed.push_back(static_cast<char>(key.code));
          PutCharacter(key.code);
        }
        break;
      case Key::Kind::kBackspace:
      case Key::Kind::kLeft:
        if (!typed.empty()) {
          typed.pop_back();
          EraseLastTyped();
        }
        break;
      case Key::Kind::kEscape:
        while (!typed.empty()) {
          typed.pop_back();
          EraseLastTyped();
        }
        break;
      case Key::Kind::kEnter:
        if (output_.row >= kLastWindowRow) {
          ScrollUp(kLastWindowRow);
          tracked_ = {kLastWindowRow, 0};
        } else {
          tracked_ = {output_.row + 1, 0};
        }
        return typed;
      case Key::Kind::kFunction:  // the soft-key texts are all empty
      case Key::Kind::kOther:
        break;
    }
  }
}

void Screen::MoveOutputTo(CellPosition position) {
  output_ = position;
  Changed();
}

void Screen::ShowCursorAtTrackedCursor() {
  visible_cursor_ = tracked_;
  cursor_visible_ = true;
  Changed();
}

}  // namespace quorvell
