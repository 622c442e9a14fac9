// Appending a new file's line to the area's FILES.BBS, with the fixed batch
// description or one the operator types.
#pragma once

#include <string_view>

namespace quorvell {

struct RunState;

// What the sysop's line says when manual mode finds no terminal to read.
inline constexpr char kNoTerminalReason[] =
    "manual mode (/M) reads each description from the terminal, and this run has none";
inline constexpr char kNoTerminalTodo[] =
    "run quorv200 /M from a terminal, or /B where there is none";

// Appends NameKey + description on channel 3 and counts the new file.
void AddEntry(RunState& run, std::string_view name_key);

}  // namespace quorvell
