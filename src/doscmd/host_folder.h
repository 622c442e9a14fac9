// What the DIR command needs from a host folder: its entries with sizes and
// local-time stamps, the stamps of itself and its parent, the free space.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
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

// Whether a link among a folder's entries may be listed: `folder` is the
// folder's descriptor, `name` the link's name in it.
using LinkFilter = std::function<bool(int folder, const std::string& name)>;

// The folder `folder_fd` (any descriptor of it, O_PATH will do), or nullopt
// when it cannot be read. Links count as what they lead to, and are listed
// only when `keep_link` lets them. The entries of a large folder are looked
// up on several threads; `look_up_delay` is added to each look-up, to play a
// slow network file system.
std::optional<HostFolder> ReadHostFolder(
    int folder_fd, const LinkFilter& keep_link,
    std::chrono::microseconds look_up_delay = std::chrono::microseconds(0));

// A modification time in the host's local time zone.
DosStamp LocalStamp(std::time_t when);

}  // namespace quorvell
