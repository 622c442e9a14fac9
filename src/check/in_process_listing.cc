#include "check/in_process_listing.h"

#include "doscmd/command_line.h"
#include "doscmd/dir_command.h"

namespace quorvell {

void InProcessListing::Run(std::string_view tail) {
  files_.ClearListing();
  listed_ = false;
  if (auto request = ParseDirCommand(TailWords(tail))) {
    DirOutput output = DirText(request->path, names_);
    files_.SetListing(std::move(output.text));
    listed_ = output.listed;
  }
}

}  // namespace quorvell
