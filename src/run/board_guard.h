// The lock a sweep takes on the board before it visits any area, decided
// from the command tail alone so that a run kept off the board draws nothing.
#pragma once

#include <optional>
#include <string_view>

namespace quorvell {

class BoardLock;
class Diagnostics;

// Takes the board for /B and /M (the help screen needs no lock). Returns the
// exit status of a run that must stop because another run holds the board,
// after one line on `diagnostics`; nothing when the run goes on, with or
// without the lock.
std::optional<int> GuardBoard(std::string_view command_tail, BoardLock& lock,
                              std::string_view system_folder, Diagnostics& diagnostics);

}  // namespace quorvell
