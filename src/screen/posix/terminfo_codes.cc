// The terminfo side of ChooseTerminal; term.h stays in this one file, as it
// defines a macro for every capability name.
#include <curses.h>
#include <term.h>
// The capability macro of the same name would hide the member.
#undef bell

#include <cstring>
#include <string>

#include "screen/posix/terminfo_codes.h"

namespace quorvell {

namespace {

// tputs hands its output to a plain function, one byte at a time.
std::string* padded_output = nullptr;
int CollectByte(int byte) {
  padded_output->push_back(static_cast<char>(byte));
  return byte;
}

// A capability string as the terminal must get it: the library turns its
// padding ($<...>) into pad bytes or a delay, or drops it where the
// terminal's speed or flow control makes it needless.
std::string Padded(const char* value) {
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  padded_output = &out;
  tputs(value, 1, CollectByte);
  padded_output = nullptr;
  return out;
}

std::string Capability(const char* name) { return Padded(tigetstr(name)); }

}  // namespace

TerminalChoice ChooseTerminal(const char* term, int fd) {
  TerminalChoice choice;
  if (term == nullptr || *term == '\0') {
    choice.kind = TerminalKind::kFullScreen;
    choice.codes = TerminalCodes::Ansi();
    return choice;
  }
  // Judged before the database, which a small system may lack.
  if (std::strcmp(term, "dumb") == 0) return choice;
  // One terminal description at a time: a later choice replaces the last
  // (the codes of an earlier one then pad as the later terminal wants).
  if (cur_term != nullptr) del_curterm(cur_term);
  int status = 0;
  if (setupterm(term, fd, &status) != OK) {
    choice.kind = TerminalKind::kFullScreen;
    choice.codes = TerminalCodes::Ansi();
    return choice;
  }
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) return choice;

  choice.kind = TerminalKind::kFullScreen;
  TerminalCodes& codes = choice.codes;
  std::string cup_text = cup;
  codes.move_to = [cup_text](int row, int column) {
    return Padded(tiparm(cup_text.c_str(), row, column));
  };
  codes.clear = Capability("clear");
  // Drawing starts from a blank screen; a terminal that cannot blank itself
  // gets lines.
  if (codes.clear.empty()) return TerminalChoice{};
  codes.hide_cursor = Capability("civis");
  codes.show_cursor = Capability("cnorm");
  codes.enter_screen = Capability("smcup");
  codes.leave_screen = Capability("rmcup");
  codes.normal_attributes = Capability("sgr0");
  if (std::string bell = Capability("bel"); !bell.empty()) codes.bell = bell;
  return choice;
}

}  // namespace quorvell
