/*
 * Runs ChooseTerminal on a pseudo-terminal for a table of TERM values: unset, empty, unknown, dumb
 * and two real entries. The kind is checked for each row. Full-screen rows are also checked for
 * codes without padding marks, for cursor addressing and for an alternate screen.
 */
#include "screen/posix/terminfo_codes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace quorvell {
namespace {

// The far end of a fresh pseudo-terminal, for the terminal's speed; -1 when
// there are none.
int PseudoTerminal(int& near) {
  near = posix_openpt(O_RDWR | O_NOCTTY);
  // The far end can be opened only once it has been granted and unlocked, so the order of these
  // calls matters.
  if (near < 0 || grantpt(near) != 0 || unlockpt(near) != 0) return -1;
  return open(ptsname(near), O_RDWR | O_NOCTTY);
}

TEST(ChooseTerminal, TerminalTypesGetFullScreenAnsiOrLines) {
  int near = -1;
  int far = PseudoTerminal(near);
  if (far < 0) GTEST_SKIP() << "no pseudo-terminals here";
  struct Case {
    const char* term;
    TerminalKind kind;
    bool alternate_screen;
  } cases[] = {
      {nullptr, TerminalKind::kFullScreen, false},
      {"", TerminalKind::kFullScreen, false},
      {"no-such-terminal-anywhere", TerminalKind::kFullScreen, false},
      {"dumb", TerminalKind::kLines, false},
      {"vt100", TerminalKind::kFullScreen, false},
      {"xterm-256color", TerminalKind::kFullScreen, true},
  };
  for (const Case& c : cases) {
    std::string name = c.term ? c.term : "(unset)";
    TerminalChoice choice = ChooseTerminal(c.term, far);
    EXPECT_EQ(choice.kind, c.kind) << name;
    if (c.kind == TerminalKind::kLines) continue;
    // Padding is applied, never left as text: vt100 pads clear and cup.
    for (const std::string& code : {choice.codes.clear, choice.codes.move_to(3, 4),
                                    choice.codes.normal_attributes, choice.codes.show_cursor})
      EXPECT_EQ(code.find("$<"), std::string::npos) << name << ": " << code;
    // Positions count from 0 here and from 1 in the sequence, so (3, 4) becomes 4;5. Only six
    // bytes are compared, as pad bytes may follow.
    EXPECT_EQ(choice.codes.move_to(3, 4).substr(0, 6), "\x1b[4;5H") << name;
    EXPECT_EQ(choice.codes.enter_screen.empty(), !c.alternate_screen) << name;
  }
  close(far);
  close(near);
}

}  // namespace
}  // namespace quorvell
