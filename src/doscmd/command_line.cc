#include "doscmd/command_line.h"

#include <string_view>

namespace quorvell {

namespace {

bool SameBlindToCase(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<DirRequest> ParseDirCommand(const std::vector<std::string>& arguments) {
  // /C dir > FILE  or  /C dir PATH > FILE
  if (arguments.size() != 4 && arguments.size() != 5) return std::nullopt;
  if (!SameBlindToCase(arguments[0], "/C") || !SameBlindToCase(arguments[1], "DIR"))
    return std::nullopt;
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
