// The terminal's codes chosen from its terminfo entry, or the ANSI subset
// where it has none.
#pragma once

#include "screen/terminal_codes.h"

namespace quorvell {

// `term` is TERM (nullptr when unset), `fd` the terminal to draw on. Unset
// or unknown to terminfo: the ANSI subset; "dumb" or an entry without cursor
// addressing: lines. Meant to be called once a run.
TerminalChoice ChooseTerminal(const char* term, int fd);

}  // namespace quorvell
