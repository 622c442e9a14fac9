/*
 * Reads a host folder into the entries, stamps and free space that a DIR listing needs. After the
 * first open, the look-ups go through one directory descriptor, so a folder renamed meanwhile is
 * still the one being read. A folder that cannot be opened or examined gives nullopt, while an
 * entry whose look-up fails is just left out.
 */
#include "doscmd/host_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <memory>
#include <unistd.h>

namespace quorvell {

namespace {

DirEntry EntryOf(const std::string& name, const struct stat& info) {
  DirEntry entry;
  entry.name = name;
  entry.is_folder = S_ISDIR(info.st_mode);
  entry.size = entry.is_folder ? 0 : static_cast<std::uint64_t>(info.st_size);
  entry.stamp = LocalStamp(info.st_mtime);
  return entry;
}

}  // namespace

DosStamp LocalStamp(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return DosStamp{};
  return DosStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min};
}

std::optional<HostFolder> ReadHostFolder(int folder_fd, const LinkFilter& keep_link) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(nullptr, closedir);
  // Opened anew because an O_PATH descriptor cannot be read from, and so that the reading has a
  // position of its own.
  int fd = openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // On success the stream owns fd and closedir closes it; on failure fd still has to be closed
  // here.
  dir.reset(fdopendir(fd));
  if (!dir) {
    close(fd);
    return std::nullopt;
  }
  int dir_fd = dirfd(dir.get());
  HostFolder folder;
  struct stat info;
  if (fstat(dir_fd, &info) != 0) return std::nullopt;
  folder.self = EntryOf(".", info);
  // Where the parent cannot be examined, the folder's own stamp stands in for it.
  folder.parent = fstatat(dir_fd, "..", &info, 0) == 0 ? EntryOf("..", info) : folder.self;

  while (dirent* found = readdir(dir.get())) {
    std::string name = found->d_name;
    // Long names are never shown, so they need no look-up.
    if (!IsDosShortName(name)) continue;
    // Other types skip this extra look-up. DT_UNKNOWN needs it, since the entry may be a link that
    // the filter has to see.
    if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
      if (fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISLNK(info.st_mode) && !keep_link(dir_fd, name)) continue;
    }
    // Links count as what they point to; a dangling one is not there for DOS.
    if (fstatat(dir_fd, name.c_str(), &info, 0) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    folder.entries.push_back(EntryOf(name, info));
  }

  struct statvfs space;
  if (fstatvfs(dir_fd, &space) == 0)
    folder.free_bytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
  return folder;
}

}  // namespace quorvell
