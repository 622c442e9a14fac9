// How long the interpreter may run before it is killed: 300 seconds, or the
// whole number of seconds in QUORVELL_INTERPRETER_SECONDS.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quorvell {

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
