#include "screen/curses_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/write_all.h"
#include "screen/cp437.h"
#include "screen/screen.h"
#include "screen/terminal_restore.h"

namespace quorvell {

namespace {

// A terminfo string, or empty when the terminal lacks it.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// The glyphs need a locale that can encode them; the final screen text is
// UTF-8 whatever the locale, so the live screen falls back to UTF-8 too.
void UseCharacterLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

struct CursesDisplay::State {
  SCREEN* screen = nullptr;
  std::string clear_normal_screen;  // empty when there is an alternate screen
  // What the terminal shows now, to draw only what changed.
  std::array<std::array<unsigned char, Screen::kColumns>, Screen::kRows> shown;
  bool cursor_shown = false;
  CellPosition cursor;
};

CursesDisplay::CursesDisplay(std::unique_ptr<State> state) : state_(std::move(state)) {}

CursesDisplay::~CursesDisplay() { Close(); }

std::unique_ptr<CursesDisplay> CursesDisplay::Open() {
  termios shell_modes{};
  if (tcgetattr(STDOUT_FILENO, &shell_modes) != 0) return nullptr;
  UseCharacterLocale();
  std::fflush(stdout);

  // Armed before ncurses changes anything.
  terminal_restore::Arm(terminal_restore::Owner::kDisplay, STDOUT_FILENO, shell_modes);
  auto state = std::make_unique<State>();
  state->screen = newterm(nullptr, stdout, stdin);
  if (state->screen == nullptr || Capability("cup").empty()) {
    if (state->screen != nullptr) {
      endwin();
      delscreen(state->screen);
    }
    tcsetattr(STDOUT_FILENO, TCSANOW, &shell_modes);
    terminal_restore::Disarm(terminal_restore::Owner::kDisplay);
    return nullptr;
  }
  for (auto& row : state->shown) row.fill(' ');

  std::string leave_after_signal = Capability("sgr0") + Capability("cnorm");
  if (Capability("smcup").empty()) {
    state->clear_normal_screen = Capability("clear");
    leave_after_signal += std::string(tiparm(tigetstr("cup"), LINES - 1, 0)) + "\r\n";
  } else {
    leave_after_signal += Capability("rmcup");
  }
  terminal_restore::SetLeaveSequence(STDOUT_FILENO, leave_after_signal);

  // Keys never come through ncurses: it must not hold back output to look
  // for typed-ahead input on standard input.
  typeahead(-1);
  curs_set(0);
  leaveok(stdscr, TRUE);
  return std::unique_ptr<CursesDisplay>(new CursesDisplay(std::move(state)));
}

void CursesDisplay::Refresh(const Screen& screen) {
  if (state_->screen == nullptr) return;
  bool changed = false;
  int rows = std::min(LINES, Screen::kRows);
  int columns = std::min(COLS, Screen::kColumns);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      unsigned char byte = screen.Cell(row, column);
      if (state_->shown[row][column] == byte) continue;
      state_->shown[row][column] = byte;
      wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(byte)), L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
      // The bottom-right cell reports an error (the cursor cannot advance)
      // yet is drawn.
      mvadd_wch(row, column, &cell);
      changed = true;
    }
  }

  bool cursor_shown = screen.cursor_visible();
  CellPosition cursor = screen.visible_cursor();
  if (cursor_shown != state_->cursor_shown) {
    state_->cursor_shown = cursor_shown;
    leaveok(stdscr, cursor_shown ? FALSE : TRUE);
    curs_set(cursor_shown ? 1 : 0);
    changed = true;
  }
  if (cursor_shown && !(cursor == state_->cursor)) {
    state_->cursor = cursor;
    changed = true;
  }
  // Drawing moves ncurses' own cursor; the visible one goes where typing goes.
  if (cursor_shown) move(std::min(cursor.row, LINES - 1), std::min(cursor.column, COLS - 1));
  if (changed) refresh();
}

void CursesDisplay::Bell() {
  if (state_->screen != nullptr) beep();
}

void CursesDisplay::Close(std::string_view text_left_behind) {
  if (state_->screen == nullptr) return;
  endwin();
  delscreen(state_->screen);
  state_->screen = nullptr;
  terminal_restore::SetLeaveSequence(STDOUT_FILENO, {});
  terminal_restore::Disarm(terminal_restore::Owner::kDisplay);
  if (text_left_behind.empty()) return;
  WriteAll(STDOUT_FILENO, state_->clear_normal_screen);
  WriteAll(STDOUT_FILENO, text_left_behind);
}

}  // namespace quorvell
