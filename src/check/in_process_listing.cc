#include "check/in_process_listing.h"

#include <ctime>

#include "doscmd/command_line.h"
#include "doscmd/dir_command.h"
#include "doscmd/host_folder.h"
#include "platform/interpreter.h"
#include "platform/posix/files/folder_names.h"
#include "platform/posix/files/resolver.h"

namespace quorvell {

void InProcessListing::Run(std::string_view tail) {
  files_.ClearListing();
  listed_ = false;
  if (auto request = ParseDirCommand(TailWords(tail))) {
    // A run creates its listing file before the folder is read, so a folder
    // that holds the file lists it too.
    std::vector<DirEntry> also_listed;
    HostResolver resolver(names_);
    auto folder = resolver.Folder(request->path);
    auto file = resolver.File(request->output, /*for_creation=*/true, /*follow_last_link=*/false);
    if (auto* place = std::get_if<HostFolderPlace>(&folder))
      if (auto* entry = std::get_if<HostEntry>(&file))
        if (SameHostFolder(place->fd.get(), entry->folder.get()))
          also_listed.push_back({entry->name, 0, LocalStamp(std::time(nullptr)), false});
    DirOutput output = DirText(request->path, names_, {}, also_listed);
    files_.SetListing(std::move(output.text));
    listed_ = output.listed;
  }
}

}  // namespace quorvell
