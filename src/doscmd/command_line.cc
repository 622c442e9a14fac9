/*
 * Cuts a command tail into words at its blanks, and turns such words into the folder and output
 * names of a DIR request, or into nothing where they do not fit.
 */
#include "doscmd/command_line.h"

#include <algorithm>
#include <string_view>

#include "platform/text.h"

namespace quorvell {

std::optional<DirRequest> ParseDirCommand(const std::vector<std::string>& arguments) {
  // /C dir > FILE  or  /C dir PATH > FILE
  if (arguments.size() != 4 && arguments.size() != 5) return std::nullopt;
  if (!EqualBlindToCase(arguments[0], "/C") || !EqualBlindToCase(arguments[1], "DIR"))
    return std::nullopt;
  // The redirection sign is the last word but one: "/C dir > OUT" puts it at index 2 and leaves
  // the path empty, "/C dir C:\FILES > OUT" puts it at 3.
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

std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  // Repeated blanks give no empty words. After the last word find returns npos, which min brings
  // down to the tail's size.
  for (std::size_t at = 0; (at = tail.find_first_not_of(' ', at)) != std::string_view::npos;) {
    std::size_t end = std::min(tail.find(' ', at), tail.size());
    words.emplace_back(tail.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace quorvell
