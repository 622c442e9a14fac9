// What the DIR command needs from a host folder: its entries with sizes and
// local-time stamps, the stamps of itself and its parent, the free space.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "doscmd/dir_listing.h"

namespace quorvell {

struct HostFolder {
  DirEntry self;
  DirEntry parent;
  std::vector<DirEntry> entries;  // files and folders; other kinds left out
  std::uint64_t free_bytes = 0;
};

// nullopt when `host_path` is not a folder that can be read.
std::optional<HostFolder> ReadHostFolder(const std::string& host_path);

// A modification time in the host's local time zone.
DosStamp LocalStamp(std::time_t when);

}  // namespace quorvell
