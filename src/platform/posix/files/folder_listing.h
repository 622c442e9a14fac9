// What a listing needs of a host folder: its entries with sizes and
// local-time stamps, the stamps of itself and its parent, the free space.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

#include "platform/file_service.h"
#include "platform/posix/files/folder_reader.h"

namespace quorvell {

// Whether a link among a folder's entries may be listed: `folder` is the
// folder's descriptor, `name` the link's name in it.
using LinkFilter = std::function<bool(int folder, const std::string& name)>;

// Reads the folder `folder_fd` (any descriptor of it, O_PATH will do)
// through `reader` into `contents`: the entries `wanted` lets, looked up.
// Links count as what they lead to, and are listed only when `keep_link`
// lets them; the names `wanted` refuses and the links left out are named in
// contents.left_out. The entries of a large folder are looked up on several
// threads; `look_up_delay` is added to each look-up, to play a slow network
// file system. 0, or the errno of what failed: a folder read in part is not
// read.
int ReadFolderContents(FolderReader& reader, int folder_fd, const NameFilter& wanted,
                       const LinkFilter& keep_link, std::chrono::microseconds look_up_delay,
                       FolderContents& contents);

// A modification time in the host's local time zone.
DosStamp LocalStamp(std::time_t when);

}  // namespace quorvell
