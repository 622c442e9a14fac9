/*
 * Keeps the text screen as an array of cells and turns teletype output and typed keys into changes
 * to it. Text goes in at output_, while Locate and ClearScreen move only tracked_, where the next
 * typed line begins. Changed hands the whole Screen to the display, so the cells and cursor fields
 * must be up to date before it is called. Failures of Refresh, Bell and NextKey pass through
 * OnTheTerminal.
 */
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
    // The exception is caught by reference and rethrown with a bare throw, so the mark travels on
    // with the same object.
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
  // Copying from the top down reads each row before it is overwritten. Rows below last_row stay as
  // they are.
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
      // Only the position moves, stopping at column 0; the cell keeps its character, unlike in
      // EraseLastTyped.
      if (output_.column > 0) --output_.column;
      return;
    default:
      EchoCharacter(c);
  }
}

void Screen::EchoCharacter(unsigned char c) {
  cells_[output_.row][output_.column] = c;
  // The wrap comes as soon as column 79 is written, so the column stays a valid index; at row 24
  // this scrolls at once.
  if (++output_.column == kColumns) {
    output_.column = 0;
    NextRow();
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
  // Stored from 0, so Locate(25, 80) gives {24, 79}. A call out of range raises first and leaves
  // the tracked cursor unmoved.
  tracked_ = {row - 1, column - 1};
}

void Screen::ClearScreen() {
  for (auto& row : cells_) row.fill(kBlank);
  // output_ is left alone, so a following ShowText goes on from the old output position.
  tracked_ = {0, 0};
  Changed();
}

void Screen::Beep() {
  OnTheTerminal([&] { display_.Bell(); });
}

void Screen::Changed() {
  OnTheTerminal([&] { display_.Refresh(*this); });
}

void Screen::ShowInformation(std::string_view text) { display_.ShowInformation(text); }

void Screen::EraseLastTyped() {
  if (output_.column > 0) {
    --output_.column;
  } else if (output_.row > 0) {
    --output_.row;
    output_.column = kColumns - 1;
  }
  cells_[output_.row][output_.column] = kBlank;
}

OperatorLine Screen::ReadOperatorLine(const TabText& tab_text) {
  // tracked_ itself stays at the start of the line until Enter or Ctrl-N, which reading_line()
  // relies on.
  output_ = tracked_;
  cursor_visible_ = true;
  reading_line_ = true;
  try {
    OperatorLine typed = EditTypedLine(tab_text);
    cursor_visible_ = false;
    reading_line_ = false;
    Changed();
    return typed;
  } catch (...) {
    // A keyboard or display that fails must not leave the cursor showing
    // on the error screen that follows.
    cursor_visible_ = false;
    reading_line_ = false;
    // Changed is not called here, since a second failure from the display would replace the one
    // being passed on.
    throw;
  }
}

OperatorLine Screen::EditTypedLine(const TabText& tab_text) {
  Text typed;
  std::optional<Text> filled;  // what Tab put in, as it put it in
  auto erase_all = [&] {
    while (!typed.empty()) {
      // Text and cells shrink together, one character at a time, so the erasing also steps back
      // over row wraps.
      typed.pop_back();
      EraseLastTyped();
    }
  };
  for (;;) {
    visible_cursor_ = output_;
    Changed();
    Key key = OnTheTerminal([&] { return keyboard_.NextKey(); });
    switch (key.kind) {
      case Key::Kind::kCharacter:
        if (key.code >= 32 && key.code <= 126 && typed.size() < kMaxTypedLine) {
          typed.push_back(static_cast<char>(key.code));
          EchoCharacter(key.code);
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
        erase_all();
        break;
      case Key::Kind::kTab: {
        std::optional<Text> text = tab_text ? tab_text() : std::nullopt;
        if (!text) {
          Beep();
          break;
        }
        erase_all();
        // Its bytes are shown as they are, whatever they are: they come
        // from a description, not from keys.
        for (char c : std::string_view(*text).substr(0, kMaxTypedLine)) {
          typed.push_back(c);
          EchoCharacter(static_cast<unsigned char>(c));
        }
        // The copy is taken after the cut to 255 bytes, so a longer text can still match at Enter.
        filled = typed;
        break;
      }
      case Key::Kind::kEnter:
      case Key::Kind::kControlN:
        // A line ending on row 5 puts the tracked cursor on row 6. One ending on row 23 moves rows
        // 0 to 23 up and puts it on the blank row 23.
        if (output_.row >= kLastWindowRow) {
          ScrollUp(kLastWindowRow);
          tracked_ = {kLastWindowRow, 0};
        } else {
          tracked_ = {output_.row + 1, 0};
        }
        if (key.kind == Key::Kind::kControlN) return {std::move(typed), LineEnd::kSkip, false};
        {
          // Compared by content, so deleting a character and typing it again still counts as kept.
          // This must come before typed is moved from.
          bool kept = filled && *filled == typed;
          return {std::move(typed), LineEnd::kEnter, kept};
        }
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
