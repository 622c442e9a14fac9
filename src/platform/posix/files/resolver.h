// Finds the host entries that DOS names stand for, one component at a time
// from folder descriptors, so that a name given through a drive letter never
// leads outside the mapped drives, whatever links it meets on the way.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_names.h"
#include "platform/posix/files/folder_reader.h"
#include "platform/posix/unique_fd.h"

namespace quorvell {

// A folder found on the host.
struct HostFolderPlace {
  UniqueFd fd;            // O_PATH descriptor of the folder
  std::string host_path;  // a host path to it, relative when the name was
  bool confined = false;  // reached through a drive letter
};

// An entry found on the host; it need not exist yet.
struct HostEntry {
  UniqueFd folder;        // O_PATH descriptor of the folder that holds it
  std::string name;       // its name there; "." for that folder itself
  std::string host_path;  // a host path to it, for starting a program
  bool confined = false;
};

class HostResolver {
 public:
  // Folders are read through `reader` where a component is matched among
  // their names.
  explicit HostResolver(const DosNames& names,
                        FolderReader& reader = HostFolderReader::Shared())
      : names_(names), reader_(reader) {}

  // The folder a DOS path names. Every component is matched blind to case;
  // among the case variants of a component, the first in byte order under
  // which the rest of the path resolves wins.
  std::variant<HostFolderPlace, DosFault> Folder(std::string_view dos_path) const;

  // The entry a DOS file name stands for: its folder found as Folder() finds
  // it, then in that folder the first case variant in byte order of the last
  // component (its upper-case spelling when there is none and
  // `for_creation`), with links at the end followed unless `follow_last_link`
  // is false (the entry is then the link itself).
  std::variant<HostEntry, DosFault> File(std::string_view dos_name, bool for_creation = false,
                                         bool follow_last_link = true) const;

  // The entry `name` (its exact host name) of a folder found by Folder(),
  // a link at the end followed as File() follows it.
  std::variant<HostEntry, DosFault> EntryIn(const HostFolderPlace& place,
                                            const std::string& name) const;

  // Whether the entry `name` of `folder`, when a link, leads into the folder
  // of a mapped drive (an entry that is no link always does).
  bool StaysInDrives(int folder, const std::string& name) const;

 private:
  struct Located {
    UniqueFd folder;
    std::string name;
  };

  std::variant<HostFolderPlace, DosFault> Start(const DosNameParts& parts) const;
  std::variant<HostFolderPlace, DosFault> Descend(const HostFolderPlace& from,
                                                  const std::vector<std::string>& components,
                                                  std::size_t index) const;
  std::variant<Located, DosFault> FollowLinks(int folder, std::string name,
                                              bool confined) const;
  bool InsideDrives(int folder) const;
  // The (device, inode) of every mapped drive's folder.
  const std::vector<std::pair<dev_t, ino_t>>& DriveIds() const;
  bool IsDriveRoot(const struct stat& info) const;
  // The entry `name` of `folder`, followed as the host follows it, when it
  // is a mapped drive's folder; otherwise nothing.
  UniqueFd DriveRootAt(int folder, const std::string& name) const;

  const DosNames& names_;
  FolderReader& reader_;
  // The (device, inode) of every mapped drive's folder, found when a link is
  // first met.
  mutable std::optional<std::vector<std::pair<dev_t, ino_t>>> drive_ids_;
};

}  // namespace quorvell
