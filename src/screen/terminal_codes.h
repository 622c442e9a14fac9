// How to drive one terminal: the control strings of its terminfo entry with
// their padding applied, or the ANSI subset that nearly every emulator speaks;
// or plain lines for a terminal that cannot place its cursor.
#pragma once

#include <functional>
#include <string>

namespace quorvell {

struct TerminalCodes {
  // Each string is ready to write (padding applied), empty when the terminal
  // lacks it.
  std::function<std::string(int row, int column)> move_to;  // counted from 0
  std::string clear;  // all blank, cursor at the top left
  std::string hide_cursor;
  std::string show_cursor;
  std::string enter_screen;  // the alternate screen, where there is one
  std::string leave_screen;
  std::string normal_attributes;
  std::string bell = "\a";

  // Cursor position, erase, cursor on and off; no alternate screen.
  static TerminalCodes Ansi();
};

enum class TerminalKind { kFullScreen, kLines };

struct TerminalChoice {
  TerminalKind kind = TerminalKind::kLines;
  TerminalCodes codes;
};

}  // namespace quorvell
