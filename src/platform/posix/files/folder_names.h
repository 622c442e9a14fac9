// The names in a host folder as the host spells them, for telling which of
// them DOS programs cannot see, and whether two descriptors are one folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvell {

// Every entry of the folder open on `folder_fd` (an O_PATH descriptor will
// do) but "." and "..", in no particular order; nullopt when it cannot be
// read.
std::optional<std::vector<std::string>> HostFolderNames(int folder_fd);

// Whether both descriptors (O_PATH will do) stand for the same folder.
bool SameHostFolder(int a_fd, int b_fd);

}  // namespace quorvell
