#include "platform/posix/files/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/posix/files/look_up_threads.h"

namespace quorvell {

namespace {

// A folder with fewer names is looked up on one thread: starting threads
// costs more than they save. Above it, up to kMaxLookUpThreads share the
// look-ups, which on a network file system wait on the server each.
constexpr std::size_t kLookUpsPerThread = 64;
constexpr std::size_t kMaxLookUpThreads = 8;

// What a listing shows of one entry; `found` false when it vanished or is
// neither a file nor a folder.
struct LookedUp {
  bool found = false;
  bool is_folder = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

LookedUp LookUp(int folder_fd, const std::string& name, std::chrono::microseconds delay) {
  if (delay.count() > 0) std::this_thread::sleep_for(delay);
  struct stat info;
  // Links count as what they point to; a dangling one is not there for DOS.
  if (fstatat(folder_fd, name.c_str(), &info, 0) != 0) return {};
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return {};
  bool is_folder = S_ISDIR(info.st_mode);
  return {true, is_folder, is_folder ? 0 : static_cast<std::uint64_t>(info.st_size),
          info.st_mtime};
}

// Looks up names[i] into found[i] for every i, on several threads when there
// are many.
void LookUpAll(int folder_fd, const std::vector<std::string>& names, std::vector<LookedUp>& found,
               std::chrono::microseconds delay) {
  std::size_t threads = std::min(kMaxLookUpThreads, names.size() / kLookUpsPerThread);
  auto look_up = [&](std::size_t i) { found[i] = LookUp(folder_fd, names[i], delay); };
  if (threads < 2) {
    for (std::size_t i = 0; i < names.size(); ++i) look_up(i);
    return;
  }
  LookUpThreads::Shared().ForEach(names.size(), threads, look_up);
}

FolderEntry EntryOf(std::string name, const LookedUp& looked_up) {
  FolderEntry entry;
  entry.name = std::move(name);
  entry.is_folder = looked_up.is_folder;
  entry.size = looked_up.size;
  entry.stamp = LocalStamp(looked_up.modified);
  return entry;
}

FolderEntry EntryOf(std::string name, const struct stat& info) {
  return EntryOf(std::move(name),
                 LookedUp{true, S_ISDIR(info.st_mode), 0, info.st_mtime});
}

}  // namespace

DosStamp LocalStamp(std::time_t when) {
  // Files of one folder often share their stamp; the time zone is read once.
  thread_local std::time_t last_when = -1;
  thread_local DosStamp last_stamp;
  if (when == last_when) return last_stamp;
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return DosStamp{};
  last_when = when;
  last_stamp = DosStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min};
  return last_stamp;
}

int ReadFolderContents(FolderReader& reader, int folder_fd, const NameFilter& wanted,
                       const LinkFilter& keep_link, std::chrono::microseconds look_up_delay,
                       FolderContents& folder) {
  struct stat info;
  if (fstat(folder_fd, &info) != 0) return errno;
  folder.self = EntryOf(".", info);
  folder.parent = fstatat(folder_fd, "..", &info, 0) == 0 ? EntryOf("..", info) : folder.self;

  std::vector<std::string> names;
  int error = reader.Read(folder_fd, [&](const char* name, unsigned char type) {
    // Names the listing never shows need no look-up.
    if (!wanted(name)) {
      folder.left_out.push_back({LeftOutEntry::Why::kUnwanted, name});
      return;
    }
    if (type == DT_LNK || type == DT_UNKNOWN) {
      if (fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
      if (S_ISLNK(info.st_mode) && !keep_link(folder_fd, name)) {
        folder.left_out.push_back({LeftOutEntry::Why::kLinkOutOfDrives, name});
        return;
      }
    }
    names.emplace_back(name);
  });
  // A folder read in part is not listed: the names it misses would pass for
  // files that are gone.
  if (error != 0) return error;

  std::vector<LookedUp> looked_up(names.size());
  LookUpAll(folder_fd, names, looked_up, look_up_delay);
  folder.entries.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    if (looked_up[i].found) folder.entries.push_back(EntryOf(std::move(names[i]), looked_up[i]));

  struct statvfs space;
  if (fstatvfs(folder_fd, &space) == 0)
    folder.free_bytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
  return 0;
}

}  // namespace quorvell
