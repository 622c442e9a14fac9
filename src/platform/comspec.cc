/*
 * Looks up COMSPEC and drops its leading blanks, keeping unset apart from blank.
 */
#include "platform/comspec.h"

#include "platform/failure.h"

namespace quorvell {

std::optional<std::string> ComspecProgram(const Environment& environment) {
  std::optional<std::string> program = environment.Get("COMSPEC");
  if (!program) return std::nullopt;
  std::size_t start = program->find_first_not_of(' ');
  if (start == std::string::npos) Raise(kIllegalFunctionCall);
  // Blanks after the name stay: "  a b " gives "a b ".
  return program->substr(start);
}

}  // namespace quorvell
