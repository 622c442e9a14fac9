// The one command the interpreter knows: "/C dir [PATH] > FILE".
#pragma once

#include <optional>
#include <string>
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

}  // namespace quorvell
