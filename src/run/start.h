// Where a run begins: the command tail, the switch, the help screen, and the
// hand-over to the sweep.
#pragma once

#include <string_view>

#include "platform/text.h"
#include "run/run_state.h"

namespace quorvell {

struct RunState;

inline constexpr std::size_t kMaxCommandTail = 127;

// The program's arguments joined by single blanks, leading blanks dropped,
// at most 127 characters.
Text CommandTail(int argc, const char* const* argv);

// The mode a command tail asks for; kUndecided for the help screen.
RunMode ModeOfSwitch(std::string_view command_tail);

// A whole run; returns the exit status.
int RunProgram(RunState& run, std::string_view command_tail);

[[noreturn]] void ShowHelp(RunState& run);

}  // namespace quorvell
