// The command interpreter call, as the DOS program services made it: which
// interpreter (the program COMSPEC names, or the one built into the program),
// the command tail split into the words a started program is given, how long
// it may run, and the interfaces of both interpreters.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/failure.h"
#include "platform/file_service.h"

namespace quorvell {

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs `program` (a DOS name or host path) with `tail` split at blanks and
  // waits for it. Raises the program's error number when it cannot start;
  // its exit status is not looked at.
  virtual void Run(std::string_view program, std::string_view tail) = 0;
};

// The interpreter of the program's own, used when COMSPEC is absent: it
// carries out the command tail in this process. What it would print goes to
// the run's diagnostics.
class BuiltInInterpreter {
 public:
  virtual ~BuiltInInterpreter() = default;
  virtual void Run(std::string_view tail) = 0;
  // Why the last command left no listing file, when it did not (what it
  // would have shown on its screen, and the host's reason), for the failure
  // that follows when the listing is opened; nothing otherwise.
  virtual std::optional<FailureDetails> ListingTrouble() const { return std::nullopt; }
  // The host entries the last listing left out (no DOS name, a link out of
  // the drives), taken once: DIR itself never says.
  virtual std::vector<LeftOutEntry> TakeLeftOut() { return {}; }
  // After the listing of a folder, the host names it showed once for
  // several; nullopt when the last command listed no folder, or when the
  // interpreter does not tell.
  virtual std::optional<std::vector<CaseTwin>> CaseTwinsListed() const { return std::nullopt; }
};

// The program COMSPEC names, without its leading blanks; nullopt when COMSPEC
// is not in the environment (the built-in interpreter lists the folder).
// Error 5 when it is set but holds only blanks.
std::optional<std::string> ComspecProgram(const Environment& environment);

// The words of `tail` between blanks; several blanks in a row separate as one,
// and only the blank separates (a tab is part of a word).
std::vector<std::string> TailWords(std::string_view tail);

// How long the interpreter may run before it is killed: 300 seconds, or the
// whole number of seconds in QUORVELL_INTERPRETER_SECONDS.
inline constexpr std::chrono::seconds kDefaultInterpreterBound{300};
inline constexpr std::chrono::seconds kLongestInterpreterBound{1'000'000};

struct InterpreterBound {
  std::chrono::seconds seconds = kDefaultInterpreterBound;
  // For the diagnostics, when the setting was not usable and the default
  // holds instead.
  std::optional<std::string> complaint;
};

// `setting` is the variable's value, nothing when it is not set. An empty
// value counts as not set.
InterpreterBound InterpreterBoundFrom(const std::optional<std::string>& setting);

}  // namespace quorvell
