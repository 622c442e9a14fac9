/*
 * Reads the interpreter's time bound from its setting, and answers unusable text with the default
 * and a complaint.
 */
#include "platform/interpreter_bound.h"

namespace quorvell {

InterpreterBound InterpreterBoundFrom(const std::optional<std::string>& setting) {
  if (!setting || setting->empty()) return {};
  long long seconds = 0;
  // Seven digits cannot overflow the sum. Once valid is false no digit is added, so longer text
  // does no harm.
  bool valid = setting->size() <= 7;
  for (char c : *setting) {
    if (c < '0' || c > '9') valid = false;
    if (valid) seconds = seconds * 10 + (c - '0');
  }
  if (valid && seconds >= 1 && seconds <= kLongestInterpreterBound.count())
    return {std::chrono::seconds(seconds), std::nullopt};
  return {kDefaultInterpreterBound,
          "QUORVELL_INTERPRETER_SECONDS=\"" + *setting + "\" is not a whole number of seconds from 1 to " +
              std::to_string(kLongestInterpreterBound.count()) + "; the interpreter gets " +
              std::to_string(kDefaultInterpreterBound.count()) + " seconds"};
}

}  // namespace quorvell
