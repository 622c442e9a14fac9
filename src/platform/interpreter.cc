/*
 * Prepares an interpreter call from text settings: the program to start, the words of its tail and
 * its time bound. An unusable bound falls back to the default with a complaint, but a COMSPEC of
 * blanks alone is raised as an error.
 */
#include "platform/interpreter.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/lock_wait.h"

namespace quorvell {

std::optional<std::string> ComspecProgram(const Environment& environment) {
  std::optional<std::string> program = environment.Get("COMSPEC");
  if (!program) return std::nullopt;
  std::size_t start = program->find_first_not_of(' ');
  if (start == std::string::npos) Raise(kIllegalFunctionCall);
  return program->substr(start);
}

std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  for (std::size_t at = 0; (at = tail.find_first_not_of(' ', at)) != std::string_view::npos;) {
    // The last word has no blank after it, so min turns npos into the text's end: in "/C dir" the
    // second word runs from 3 to 6.
    std::size_t end = std::min(tail.find(' ', at), tail.size());
    words.emplace_back(tail.substr(at, end - at));
    at = end;
  }
  return words;
}

InterpreterBound InterpreterBoundFrom(const std::optional<std::string>& setting) {
  if (!setting || setting->empty()) return {};
  if (auto seconds = WholeNumberIn(*setting, 1, kLongestInterpreterBound.count()))
    return {std::chrono::seconds(*seconds), std::nullopt};
  return {kDefaultInterpreterBound,
          "QUORVELL_INTERPRETER_SECONDS=\"" + *setting + "\" is not a whole number of seconds from 1 to " +
              std::to_string(kLongestInterpreterBound.count()) + "; the interpreter gets " +
              std::to_string(kDefaultInterpreterBound.count()) + " seconds"};
}

}  // namespace quorvell
