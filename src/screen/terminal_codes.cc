/*
 * Fills a TerminalCodes with ANSI escape sequences; move_to adds 1 to both numbers, so cell 0, 0
 * is sent as 1;1.
 */
#include "screen/terminal_codes.h"

namespace quorvell {

TerminalCodes TerminalCodes::Ansi() {
  TerminalCodes codes;
  codes.move_to = [](int row, int column) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  codes.clear = "\033[H\033[2J";
  codes.hide_cursor = "\033[?25l";
  codes.show_cursor = "\033[?25h";
  codes.normal_attributes = "\033[m";
  return codes;
}

}  // namespace quorvell
