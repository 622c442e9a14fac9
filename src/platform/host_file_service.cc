/*
 * Opens files by their DOS names on the host and turns host errors into the program's faults. Both
 * open methods resolve the name with HostPathOrRaise first, then open the path and hand the
 * descriptor to a file object that closes it when destroyed. Failures to open, read, measure or
 * truncate are raised, while a failed write is returned, so that the caller can still act on the
 * file.
 */
#include "platform/host_file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "failure/failure.h"
#include "platform/host_faults.h"

namespace quorvell {

namespace {

// Tells a missing file from a missing folder on the way to it.
bool FolderOfExists(const std::string& path) {
  auto slash = path.find_last_of('/');
  // A slash at position 0 is the root itself, and cutting there would leave an empty name:
  // "/A.TXT" gives "/", "/c/A.TXT" gives "/c".
  std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host gives ENOENT both for a missing file and for a missing folder, so only that error needs
// the second look. The error comes in by value, so the stat in FolderOfExists cannot overwrite it.
[[noreturn]] void RaiseOpenFault(int error, const std::string& path) {
  if (error == ENOENT) RaiseHostFault(error, FolderOfExists(path));
  RaiseHostFault(error);
}

// The one owner of a descriptor. A copy would close the same number twice, the second time perhaps
// after the host had given it to another file.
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
  explicit HostInputFile(int fd) : file_(fd) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = read(file_.fd(), buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) RaiseHostFault(errno);
    }
  }

 private:
  HostFile file_;
};

class HostOutputFile : public OutputFile {
 public:
  explicit HostOutputFile(int fd) : file_(fd) {}

  std::uint64_t Size() override {
    struct stat info;
    if (fstat(file_.fd(), &info) != 0) RaiseHostFault(errno);
    return static_cast<std::uint64_t>(info.st_size);
  }

  std::string ReadFrom(std::uint64_t offset) override {
    std::string bytes;
    char buffer[65536];
    for (;;) {
      // The next offset follows from the bytes gathered so far: from offset 100, after 65536
      // bytes, reading goes on at 65636. A short read just takes another turn; only 0 ends the
      // loop.
      ssize_t got = pread(file_.fd(), buffer, sizeof buffer,
                          static_cast<off_t>(offset + bytes.size()));
      if (got == 0) return bytes;
      if (got < 0) {
        if (errno == EINTR) continue;
        RaiseHostFault(errno);
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  }

  std::optional<DosFault> Write(std::string_view bytes) override {
    // One write for the whole line, so that a kill leaves whole lines only.
    for (;;) {
      ssize_t put = write(file_.fd(), bytes.data(), bytes.size());
      if (put == static_cast<ssize_t>(bytes.size())) return std::nullopt;
      // A short count, say 10 of 30 bytes, is a fault and the rest is not tried again. The 10
      // bytes stay in the file.
      if (put >= 0) return DosFault::IncompleteWrite();
      if (errno != EINTR) return DosFaultForErrno(errno);
    }
  }

  void TruncateTo(std::uint64_t size) override {
    while (ftruncate(file_.fd(), static_cast<off_t>(size)) != 0)
      if (errno != EINTR) RaiseHostFault(errno);
  }

 private:
  HostFile file_;
};

}  // namespace

std::string HostPathOrRaise(const DosNames& names, std::string_view dos_name,
                            bool for_creation) {
  auto path = names.HostPath(dos_name, for_creation);
  if (auto* fault = std::get_if<DosFault>(&path)) Raise(ErrorNumberFor(*fault));
  return std::get<std::string>(path);
}

std::unique_ptr<InputFile> HostFileService::OpenForReading(std::string_view dos_name) {
  std::string path = HostPathOrRaise(names_, dos_name);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseOpenFault(errno, path);
  // The object owns fd from here on, so a fault raised below still closes it.
  auto file = std::make_unique<HostInputFile>(fd);
  struct stat info;
  // The host lets a folder be opened for reading, so the type has to be checked afterwards, on the
  // descriptor itself.
  if (fstat(fd, &info) != 0) RaiseHostFault(errno);
  // DOS refuses to open a folder as a file.
  if (S_ISDIR(info.st_mode)) RaiseHostFault(EACCES);
  return file;
}

std::unique_ptr<OutputFile> HostFileService::OpenForAppending(std::string_view dos_name) {
  std::string path = HostPathOrRaise(names_, dos_name, /*for_creation=*/true);
  // O_APPEND puts each write at the end as it is then, even if another program has added to the
  // file. Reading is asked for too, since ReadFrom uses the same descriptor.
  int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) RaiseOpenFault(errno, path);
  return std::make_unique<HostOutputFile>(fd);
}

}  // namespace quorvell
