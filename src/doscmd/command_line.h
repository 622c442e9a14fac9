// The one command the interpreter knows: "/C dir [PATH] > FILE".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

struct DirRequest {
  std::string path;    // DOS name of the folder; empty for the current one
  std::string output;  // DOS name of the file the listing is redirected to
};

// The request in the interpreter's arguments (without the program name), or
// nullopt for anything else: another command, more words, no redirection.
// "/C" and "dir" are taken blind to case.
std::optional<DirRequest> ParseDirCommand(const std::vector<std::string>& arguments);

// A command tail split at blanks into the interpreter's arguments, as the
// program's interpreter call splits it.
std::vector<std::string> TailWords(std::string_view tail);

}  // namespace quorvell
