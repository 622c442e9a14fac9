/*
 * Reads a folder through a fresh descriptor and passes entries on as they come, so `seen` may get
 * some before a failure shows.
 */
#include "platform/posix/files/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace quorvell {

HostFolderReader& HostFolderReader::Shared() {
  static HostFolderReader reader;
  return reader;
}

int HostFolderReader::Read(int folder_fd, const FolderEntrySeen& seen) {
  int fd = openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(fd), closedir);
  if (!dir) {
    int error = errno;
    close(fd);
    return error;
  }
  for (;;) {
    // A null from readdir means the end or a failure; errno, cleared each round, tells which.
    errno = 0;
    dirent* entry = readdir(dir.get());
    if (!entry) return errno;
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) seen(name, entry->d_type);
  }
}

}  // namespace quorvell
