/*
 * Takes the command apart by word count and position alone.
 */
#include "platform/dir/command_line.h"

#include "platform/text.h"

namespace quorvell {

std::optional<DirRequest> ParseDirCommand(const std::vector<std::string>& arguments) {
  // /C dir > FILE  or  /C dir PATH > FILE
  if (arguments.size() != 4 && arguments.size() != 5) return std::nullopt;
  if (!EqualBlindToCase(arguments[0], "/C") || !EqualBlindToCase(arguments[1], "DIR"))
    return std::nullopt;
  // The redirection is the last word but one: with five words it stands at 3 and word 2 is the
  // path; with four it stands at 2 and the path stays empty.
  std::size_t redirect = arguments.size() - 2;
  const std::string& output = arguments[redirect + 1];
  if (arguments[redirect] != ">" || output.empty() || output == ">") return std::nullopt;
  DirRequest request;
  if (redirect == 3) {
    request.path = arguments[2];
    if (request.path.empty() || request.path == ">") return std::nullopt;
  }
  request.output = output;
  return request;
}

}  // namespace quorvell
