/*
 * Lists the entries of an open folder through a descriptor of its own, so that reading does not
 * move the caller's handle or close it.
 */
#include "platform/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string_view>

namespace quorvell {

std::optional<std::vector<std::string>> HostFolderNames(int folder_fd) {
  int fd = openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
  if (!dir) {
    // fdopendir takes over fd only when it succeeds, so here it must be closed by hand.
    close(fd);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

}  // namespace quorvell
