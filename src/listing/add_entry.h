// Appending a new file's line to the area's FILES.BBS, with the fixed batch
// description or one the operator types.
#pragma once

#include <string_view>

#include "listing/prompt_information.h"

namespace quorvell {

struct RunState;

// What the sysop's line says when manual mode finds no terminal to read.
inline constexpr char kNoTerminalReason[] =
    "manual mode (/M) reads each description from the terminal, and this run has none";
inline constexpr char kNoTerminalTodo[] =
    "run quorv200 /M from a terminal, or /B where there is none";

// What the manual prompt tells of a new file besides its name: its place
// among the area's new files and its line of the DIR listing.
struct NewFileFacts {
  long number = 0;
  long of = 0;
  std::string_view dir_line;
};

// Appends NameKey + description on channel 3 and counts the new file; in
// manual mode the operator may pass the file over (Ctrl-N) instead, and
// then nothing is appended or counted.
void AddEntry(RunState& run, std::string_view name_key, const NewFileFacts& facts = {});

}  // namespace quorvell
