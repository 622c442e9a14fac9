/*
 * Turns the outcome of one try for the board's lock into a decision: go on, or stop with an exit
 * status. Only a lock held elsewhere stops the run; a refused one is reported and the run goes on.
 */
#include "run/board_guard.h"

#include <string>

#include "platform/board_lock.h"
#include "platform/diagnostics.h"
#include "run/run_state.h"
#include "run/start.h"

namespace quorvell {

std::optional<int> GuardBoard(std::string_view command_tail, BoardLock& lock,
                              std::string_view system_folder, Diagnostics& diagnostics) {
  if (ModeOfSwitch(command_tail) == RunMode::kUndecided) return std::nullopt;
  LockAttempt attempt = lock.TakeExclusive();
  // Copied because a string_view cannot be joined to a string with +.
  std::string folder(system_folder);
  switch (attempt.outcome) {
    case LockOutcome::kTaken:
      return std::nullopt;
    case LockOutcome::kHeldElsewhere:
      diagnostics.Report("another run holds the system folder " + folder +
                         "; nothing was changed, try again later");
      return kExitBoardBusy;
    case LockOutcome::kRefused:
      diagnostics.Report("the system folder " + folder + " cannot be locked (" +
                         attempt.reason + "); going on without the lock");
      return std::nullopt;
  }
  // Reached only by an outcome outside the three named, and treated like a taken lock.
  return std::nullopt;
}

}  // namespace quorvell
