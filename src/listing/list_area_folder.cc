#include "listing/list_area_folder.h"

#include "failure/failure.h"
#include "platform/comspec.h"

namespace quorvell {

bool IsSafeCommandPath(std::string_view path) {
  constexpr std::string_view kUnsafe = " <>|\"+=;,[]*?";
  for (char c : path) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || kUnsafe.find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

void ListAreaFolder(CommandInterpreter& interpreter, const Environment& environment,
                    std::string_view area_path) {
  // A path that would change what the command does is a path DOS could not
  // find: nothing is started for it.
  if (!IsSafeCommandPath(area_path)) Raise(kPathNotFound);
  std::string program = ComspecProgram(environment);
  Text command = "dir " + Text(area_path) + " > " + kListingFileName;
  interpreter.Run(program, "/C " + command);
}

}  // namespace quorvell
