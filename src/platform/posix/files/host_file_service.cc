#include "platform/posix/files/host_file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <thread>

#include "platform/failure.h"
#include "platform/posix/files/errno_faults.h"
#include "platform/posix/files/folder_listing.h"
#include "platform/posix/unique_fd.h"
#include "platform/posix/write_all.h"
#include "platform/text.h"

namespace quorvell {

namespace {

class HostFile {
 public:
  explicit HostFile(int fd) : fd_(fd) {}
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile() { close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_;
};

class HostInputFile : public InputFile {
 public:
  explicit HostInputFile(int fd) : file_(std::make_shared<HostFile>(fd)) {}
  // The open file shared with an appender: reading comes first.
  explicit HostInputFile(std::shared_ptr<HostFile> file) : file_(std::move(file)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = read(file_->fd(), buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) RaiseHostFault(errno);
    }
  }

  // Only regular files are opened, so every one of them can seek.
  std::optional<std::uint64_t> Seek(std::int64_t offset, int whence) override {
    off_t at = lseek(file_->fd(), static_cast<off_t>(offset), whence);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at);
  }

  // Only a descriptor that can do no more than read goes to a helper: a
  // FILES.BBS shared with its appender is read-write.
  std::optional<std::intptr_t> HostHandle() override {
    int flags = fcntl(file_->fd(), F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) != O_RDONLY) return std::nullopt;
    return file_->fd();
  }

 private:
  std::shared_ptr<HostFile> file_;
};

// The longest pause between two tries of a lock another holder keeps: a
// release is seen at most this late.
constexpr std::chrono::milliseconds kLongestLockPause{50};

class HostOutputFile : public OutputFile {
 public:
  // `entry` is where the file was found, to tell whether its name still
  // leads to it.
  HostOutputFile(std::shared_ptr<HostFile> file, HostEntry entry)
      : file_(std::move(file)), entry_(std::move(entry)) {}

  std::uint64_t Size() override {
    struct stat info;
    if (fstat(file_->fd(), &info) != 0) RaiseHostFault(errno);
    return static_cast<std::uint64_t>(info.st_size);
  }

  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      ssize_t got = pread(file_->fd(), buffer + done, size - done,
                          static_cast<off_t>(offset + done));
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        RaiseHostFault(errno);
      }
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  std::optional<WriteFault> Write(std::string_view bytes) override {
    // One write for the whole line, so that a kill leaves whole lines only.
    for (;;) {
      ssize_t put = write(file_->fd(), bytes.data(), bytes.size());
      if (put == static_cast<ssize_t>(bytes.size())) return std::nullopt;
      // Appending leaves the offset at the end of what this write put, so
      // where it began is only asked when it failed, never before each line.
      // A write that put nothing has not moved the offset, which may then
      // still be where the file was opened: the size says where it began.
      if (put == 0) return WriteFault{DosFault::IncompleteWrite(), Size()};
      if (put > 0) {
        off_t end = lseek(file_->fd(), 0, SEEK_CUR);
        std::uint64_t began = end >= put ? static_cast<std::uint64_t>(end - put) : Size() - put;
        return WriteFault{DosFault::IncompleteWrite(), began};
      }
      if (errno != EINTR) {
        DosFault fault = DosFaultForErrno(errno);
        return WriteFault{fault, Size()};
      }
    }
  }

  void TruncateTo(std::uint64_t size) override {
    while (ftruncate(file_->fd(), static_cast<off_t>(size)) != 0)
      if (errno != EINTR) RaiseHostFault(errno);
  }

  // An open file description lock: it belongs to this open file, so it
  // lasts until the file is closed, whatever other descriptor of the same
  // file the process closes meanwhile (a plain fcntl lock would go then).
  // Tried, then tried again after growing pauses until the wait is over.
  FileLockOutcome Lock(std::chrono::milliseconds wait) override {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds pause{1};
    for (;;) {
      if (fcntl(file_->fd(), F_OFD_SETLK, &whole) == 0) return FileLockOutcome::kLocked;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EACCES) return FileLockOutcome::kNoLocks;
      auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return FileLockOutcome::kHeld;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, kLongestLockPause);
    }
  }

  FileAtName AtItsName() override {
    struct stat open_file, named;
    if (fstat(file_->fd(), &open_file) != 0) return FileAtName::kSame;
    if (fstatat(entry_.folder.get(), entry_.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? FileAtName::kNone : FileAtName::kSame;
    return named.st_dev == open_file.st_dev && named.st_ino == open_file.st_ino
               ? FileAtName::kSame
               : FileAtName::kAnother;
  }

 private:
  std::shared_ptr<HostFile> file_;
  HostEntry entry_;
};

// A FIFO, device or folder in a file's place: access denied, as DOS would
// have it, but said as it is.
DosFault NotARegularFile() {
  return DosFault::Code(kDosAccessDenied).Because("not a regular file");
}

template <typename T>
T ValueOrRaise(std::variant<T, DosFault> outcome) {
  if (auto* fault = std::get_if<DosFault>(&outcome)) RaiseDosFault(*fault);
  return std::move(std::get<T>(outcome));
}

// Opens `entry` for `flags` without ever waiting (a FIFO, a terminal) and
// without following a link put there since it was found; only a regular
// file is kept.
int OpenRegularFile(const HostEntry& entry, int flags) {
  struct stat info;
  // A device is never opened at all: opening some of them does something.
  if (fstatat(entry.folder.get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISREG(info.st_mode))
    RaiseDosFault(NotARegularFile());
  int fd = openat(entry.folder.get(), entry.name.c_str(),
                  flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  // ELOOP here is a link that came in between: path not found.
  if (fd < 0) RaiseHostFault(errno);
  UniqueFd file(fd);
  if (fstat(fd, &info) != 0) RaiseHostFault(errno);
  if (!S_ISREG(info.st_mode)) RaiseDosFault(NotARegularFile());
  int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return file.Release();
}

// What a file's status says of it.
FileFacts FactsOfStat(const struct stat& info) {
  FileFacts facts;
  facts.size = static_cast<std::uint64_t>(info.st_size);
  facts.modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                   std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::nanoseconds(info.st_mtim.tv_nsec));
  return facts;
}

// The facts of a regular file, links followed; none for anything else.
std::optional<FileFacts> FactsOf(const HostEntry& entry) {
  struct stat info;
  if (fstatat(entry.folder.get(), entry.name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
    return std::nullopt;
  return FactsOfStat(info);
}

// A folder found once, with the first case variant in byte order of each of
// its names by their upper-case spelling.
class HostFolderFiles : public FolderFiles {
 public:
  HostFolderFiles(const HostResolver& resolver, HostFolderPlace place,
                  std::map<std::string, std::string> variants)
      : resolver_(resolver), place_(std::move(place)), variants_(std::move(variants)) {}

  std::unique_ptr<InputFile> OpenForReading(std::string_view name) override {
    auto variant = variants_.find(UpperCase(name));
    if (variant == variants_.end()) RaiseHostFault(ENOENT);
    HostEntry entry = ValueOrRaise(resolver_.EntryIn(place_, variant->second));
    return std::make_unique<HostInputFile>(OpenRegularFile(entry, O_RDONLY));
  }

  std::optional<FileFacts> Facts(std::string_view name) override {
    auto variant = variants_.find(UpperCase(name));
    if (variant == variants_.end()) return std::nullopt;
    // A file that is no link is looked at where it lies, with one call;
    // only a link needs the way through the drives.
    struct stat info;
    if (fstatat(place_.fd.get(), variant->second.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISLNK(info.st_mode))
      return S_ISREG(info.st_mode) ? std::optional<FileFacts>(FactsOfStat(info)) : std::nullopt;
    auto entry = resolver_.EntryIn(place_, variant->second);
    if (auto* found = std::get_if<HostEntry>(&entry)) return FactsOf(*found);
    return std::nullopt;
  }

 private:
  const HostResolver& resolver_;
  HostFolderPlace place_;
  std::map<std::string, std::string> variants_;
};

// The names of `folder` by their upper-case spelling, the first in byte
// order of each; none when it cannot be read.
std::optional<std::map<std::string, std::string>> FolderVariants(FolderReader& reader,
                                                                 int folder) {
  std::map<std::string, std::string> variants;
  int error = reader.Read(folder, [&](const char* name, unsigned char) {
    auto [at, added] = variants.try_emplace(UpperCase(name), name);
    if (!added && name < at->second) at->second = name;
  });
  if (error != 0) return std::nullopt;
  return variants;
}

// A listing written in one piece: whole, or removed.
class HostWholeFile : public WholeFile {
 public:
  HostWholeFile(HostEntry entry, int fd) : entry_(std::move(entry)), fd_(fd) {}

  std::optional<DosFault> WriteAndClose(std::string_view bytes) override {
    bool written = WriteAll(fd_.get(), bytes);
    int write_error = errno;
    if (close(fd_.Release()) != 0 && written) {
      written = false;
      write_error = errno;
    }
    if (written) return std::nullopt;
    // Half a listing would pass the files it misses for gone.
    unlinkat(entry_.folder.get(), entry_.name.c_str(), 0);
    return DosFaultForErrno(write_error);
  }

 private:
  HostEntry entry_;
  UniqueFd fd_;
};

// Whether both descriptors (O_PATH will do) stand for the same folder.
bool SameHostFolder(int a_fd, int b_fd) {
  struct stat a, b;
  return fstat(a_fd, &a) == 0 && fstat(b_fd, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

std::unique_ptr<FolderFiles> HostFileService::OpenFolder(std::string_view dos_folder) {
  auto found = resolver_.Folder(dos_folder);
  if (auto* place = std::get_if<HostFolderPlace>(&found)) {
    if (auto variants = FolderVariants(reader_, place->fd.get()))
      return std::make_unique<HostFolderFiles>(resolver_, std::move(*place),
                                               std::move(*variants));
  }
  // A folder that cannot be found or read here is left to the whole names,
  // which report it as they always do.
  return FileService::OpenFolder(dos_folder);
}

std::string HostPathOrRaise(const DosNames& names, std::string_view dos_name,
                            bool for_creation) {
  return ValueOrRaise(HostResolver(names).File(dos_name, for_creation)).host_path;
}

std::unique_ptr<InputFile> HostFileService::OpenForReading(std::string_view dos_name) {
  HostEntry entry = ValueOrRaise(resolver_.File(dos_name));
  return std::make_unique<HostInputFile>(OpenRegularFile(entry, O_RDONLY));
}

std::unique_ptr<OutputFile> HostFileService::OpenForAppending(std::string_view dos_name) {
  HostEntry entry = ValueOrRaise(resolver_.File(dos_name, /*for_creation=*/true));
  auto file = std::make_shared<HostFile>(OpenRegularFile(entry, O_RDWR | O_APPEND | O_CREAT));
  return std::make_unique<HostOutputFile>(std::move(file), std::move(entry));
}

ReadThenAppend HostFileService::OpenForReadingThenAppending(std::string_view dos_name) {
  HostEntry entry = ValueOrRaise(resolver_.File(dos_name));
  int fd;
  try {
    fd = OpenRegularFile(entry, O_RDWR | O_APPEND);
  } catch (const Failure& failure) {
    // A file this user may read but not write is read as ever, unlocked;
    // its appends then fail where they always did.
    if (failure.number() != kPathFileAccessError && failure.number() != kPermissionDenied)
      throw;
    return {std::make_unique<HostInputFile>(OpenRegularFile(entry, O_RDONLY)), nullptr};
  }
  auto file = std::make_shared<HostFile>(fd);
  return {std::make_unique<HostInputFile>(file),
          std::make_unique<HostOutputFile>(file, std::move(entry))};
}

std::optional<FileFacts> HostFileService::Facts(std::string_view dos_name) {
  auto entry = resolver_.File(dos_name);
  if (auto* found = std::get_if<HostEntry>(&entry)) return FactsOf(*found);
  return std::nullopt;
}

bool HostFileService::Remove(std::string_view dos_name) {
  auto found = resolver_.File(dos_name, /*for_creation=*/false, /*follow_last_link=*/false);
  if (auto* fault = std::get_if<DosFault>(&found)) {
    // Short of memory is said as such, whatever the caller makes of a refusal.
    if (fault->kind == DosFault::Kind::kCode && fault->code == kDosNotEnoughMemory)
      RaiseDosFault(*fault);
    return fault->kind == DosFault::Kind::kCode && fault->code == kDosFileNotFound;
  }
  const HostEntry& entry = std::get<HostEntry>(found);
  return unlinkat(entry.folder.get(), entry.name.c_str(), 0) == 0 || errno == ENOENT;
}

std::variant<FolderContents, DosFault> HostFileService::ReadFolder(std::string_view dos_folder,
                                                                   const NameFilter& wanted) {
  auto found = resolver_.Folder(dos_folder);
  if (auto* fault = std::get_if<DosFault>(&found)) return *fault;
  const HostFolderPlace& place = std::get<HostFolderPlace>(found);
  FolderContents contents;
  int error = ReadFolderContents(
      reader_, place.fd.get(), wanted,
      [&](int folder_fd, const std::string& name) {
        return !place.confined || resolver_.StaysInDrives(folder_fd, name);
      },
      look_up_delay_, contents);
  if (error != 0) return DosFaultForErrno(error, false);
  return contents;
}

std::variant<std::unique_ptr<WholeFile>, DosFault> HostFileService::CreateWhole(
    std::string_view dos_name) {
  auto found = resolver_.File(dos_name, /*for_creation=*/true, /*follow_last_link=*/false);
  if (auto* fault = std::get_if<DosFault>(&found)) return *fault;
  HostEntry& entry = std::get<HostEntry>(found);
  // Never through a link, and never waiting on a FIFO put in the file's place.
  int fd = openat(entry.folder.get(), entry.name.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return DosFaultForErrno(errno);
  return std::make_unique<HostWholeFile>(std::move(entry), fd);
}

std::optional<std::vector<std::string>> HostFileService::FolderNames(
    std::string_view dos_folder) {
  auto found = resolver_.Folder(dos_folder);
  if (!std::holds_alternative<HostFolderPlace>(found)) return std::nullopt;
  std::vector<std::string> names;
  if (reader_.Read(std::get<HostFolderPlace>(found).fd.get(),
                   [&](const char* name, unsigned char) { names.emplace_back(name); }) != 0)
    return std::nullopt;
  return names;
}

bool HostFileService::IsInFolder(std::string_view dos_name, std::string_view dos_folder) {
  auto folder = resolver_.Folder(dos_folder);
  auto file = resolver_.File(dos_name, /*for_creation=*/true, /*follow_last_link=*/false);
  auto* place = std::get_if<HostFolderPlace>(&folder);
  auto* entry = std::get_if<HostEntry>(&file);
  return place && entry && SameHostFolder(place->fd.get(), entry->folder.get());
}

namespace {

// Whether this process may write in (create and remove entries of) the
// folder `folder`.
std::optional<DosFault> FolderRefuses(int folder) {
  if (faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0) return DosFaultForErrno(errno);
  return std::nullopt;
}

std::optional<DosFault> FileRefuses(const HostEntry& entry, int mode) {
  if (faccessat(entry.folder.get(), entry.name.c_str(), mode, AT_EACCESS) != 0)
    return DosFaultForErrno(errno);
  return std::nullopt;
}

// In a folder with the sticky bit, only the file's owner, the folder's
// owner and a privileged process may remove the file.
bool StickyKeeps(int folder, const struct stat& file) {
  struct stat info;
  uid_t me = geteuid();
  return fstat(folder, &info) == 0 && (info.st_mode & S_ISVTX) && me != 0 &&
         file.st_uid != me && info.st_uid != me;
}

}  // namespace

std::optional<DosFault> HostFileService::WouldRefuse(std::string_view dos_name,
                                                     FileChange change) {
  bool keep_link = change == FileChange::kRemove || change == FileChange::kCreate;
  auto found = resolver_.File(dos_name, /*for_creation=*/change != FileChange::kStart,
                              /*follow_last_link=*/!keep_link);
  if (auto* fault = std::get_if<DosFault>(&found)) {
    // Nothing there is nothing to remove.
    bool absent = fault->kind == DosFault::Kind::kCode && fault->code == kDosFileNotFound;
    if (change == FileChange::kRemove && absent) return std::nullopt;
    return *fault;
  }
  const HostEntry& entry = std::get<HostEntry>(found);
  struct stat info;
  bool exists = fstatat(entry.folder.get(), entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  switch (change) {
    case FileChange::kAppend:
      if (!exists) return FolderRefuses(entry.folder.get());
      if (!S_ISREG(info.st_mode)) return NotARegularFile();
      return FileRefuses(entry, W_OK);
    case FileChange::kRemove:
      if (!exists) return std::nullopt;
      if (S_ISDIR(info.st_mode)) return DosFaultForErrno(EISDIR);
      if (auto refused = FolderRefuses(entry.folder.get())) return refused;
      if (StickyKeeps(entry.folder.get(), info))
        return DosFaultForErrno(EPERM).Because(
            "another user's file in a folder only its owners may remove from (sticky)");
      return std::nullopt;
    case FileChange::kCreate:
      // Made anew where the old one was removed: the folder decides.
      return FolderRefuses(entry.folder.get());
    case FileChange::kStart:
      if (!exists) return DosFaultForErrno(ENOENT);
      if (!S_ISREG(info.st_mode)) return DosFaultForErrno(EACCES);
      return FileRefuses(entry, X_OK);
  }
  return std::nullopt;
}

}  // namespace quorvell
