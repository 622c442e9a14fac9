#include "listing/list_area_folder.h"

#include "platform/failure.h"
#include "platform/interpreter.h"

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

void ListAreaFolder(CommandInterpreter& interpreter, BuiltInInterpreter& built_in,
                    FileService& files, const Environment& environment,
                    std::string_view area_path) {
  // A path that would change what the command does is a path DOS could not
  // find: nothing is started for it.
  if (!IsSafeCommandPath(area_path)) Raise(kPathNotFound);
  std::optional<std::string> program = ComspecProgram(environment);
  // What an earlier listing left (or a link in its place, which goes itself)
  // must not pass for this area's listing when the interpreter writes none.
  if (!files.Remove(kDirListingFile)) Raise(kPathFileAccessError);
  Text tail = "/C dir " + Text(area_path) + " > " + kDirListingFile;
  if (program)
    interpreter.Run(*program, tail);
  else
    built_in.Run(tail);
}

}  // namespace quorvell
