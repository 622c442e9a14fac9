// The DOS file services the program and its DIR use, as a small interface:
// the host implementation maps DOS names onto folders, tests inject faults.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos_errors.h"

namespace quorvell {

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Up to `size` bytes into `buffer`; 0 at the end. Raises on a failure.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Moves the read position as lseek does (SEEK_SET, SEEK_CUR or SEEK_END);
  // the new position, or none where the file cannot seek or the position
  // would be negative.
  virtual std::optional<std::uint64_t> Seek(std::int64_t /*offset*/, int /*whence*/) {
    return std::nullopt;
  }
  // The host's own handle of the open file (a file descriptor on POSIX),
  // for a helper process to read it itself; none where the file is no
  // host file (held in memory).
  virtual std::optional<std::intptr_t> HostHandle() { return std::nullopt; }
};

// What a lock on a file came to.
enum class FileLockOutcome {
  kLocked,   // held by this open file until it is closed
  kHeld,     // another holder kept it for the whole wait
  kNoLocks,  // the file system takes none; the file is used without
};

// What the name a file was opened by leads to now.
enum class FileAtName {
  kSame,     // the file itself
  kAnother,  // another file: one renamed over it, as an editor saves
  kNone,     // nothing: it was removed
};

// A write that did not complete, and where it began: the bytes from there to
// the end are the caller's own to cut back.
struct WriteFault {
  DosFault fault;
  std::uint64_t began_at = 0;
};

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual std::uint64_t Size() = 0;
  // Up to `size` bytes from `offset` into `buffer`; fewer only at the end.
  // Used to look at the file's tail.
  virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) = 0;
  // One write at the physical end. Returns the fault when not every byte was
  // written (whatever was written stays until the caller cuts it back).
  virtual std::optional<WriteFault> Write(std::string_view bytes) = 0;
  virtual void TruncateTo(std::uint64_t size) = 0;
  // Takes the whole file's write lock for this open file (other programs
  // that lock the file, and other runs, wait for it until it is closed),
  // waiting at most `wait` for another holder. A file held in memory has it
  // at once.
  virtual FileLockOutcome Lock(std::chrono::milliseconds /*wait*/) { return FileLockOutcome::kLocked; }
  // Whether the name it was opened by, in the folder it was found in, still
  // leads to it.
  virtual FileAtName AtItsName() { return FileAtName::kSame; }
};

// A file opened once to be read and then appended to (FILES.BBS): one open
// file for both, so that a lock taken before it is read lasts to its last
// line.
struct ReadThenAppend {
  std::unique_ptr<InputFile> reader;     // reads from its start
  std::unique_ptr<OutputFile> appender;  // none where it cannot be written
};

// What a run asks of a new file before it adds it: how large it is and when
// it last changed, to the second.
struct FileFacts {
  std::uint64_t size = 0;
  std::chrono::system_clock::time_point modified;
};

// Files of one folder opened by name, for opening many of them: the host
// finds the folder once and reads its names once.
class FolderFiles {
 public:
  virtual ~FolderFiles() = default;
  // `name` is an entry of the folder (no separator), matched as a DOS name
  // is. Raises as FileService::OpenForReading does.
  virtual std::unique_ptr<InputFile> OpenForReading(std::string_view name) = 0;
  // The facts of the file `name` (a link counts as what it leads to), found
  // as OpenForReading finds it; none when it is not a regular file that can
  // be looked at.
  virtual std::optional<FileFacts> Facts(std::string_view /*name*/) { return std::nullopt; }
};

// A date and time as a listing shows a file's: to the minute, in the host's
// local time.
struct DosStamp {
  int year = 1980;  // full year; the listing shows its last two digits
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
};

// One entry of a folder as a listing sees it: its name as the host spells it
// (DIR makes the DOS name of it), its size, its stamp.
struct FolderEntry {
  std::string name;
  std::uint64_t size = 0;  // 0 for a folder
  DosStamp stamp;
  bool is_folder = false;
};

// An entry of a folder that a listing leaves out, by its host name.
struct LeftOutEntry {
  enum class Why {
    kUnwanted,         // the listing's filter refused its name
    kLinkOutOfDrives,  // a link the name layer would not follow
  };
  Why why;
  std::string name;
};

// Two host names of a folder equal but for case, of which a listing shows
// only the first in byte order.
struct CaseTwin {
  std::string shown;
  std::string hidden;
};

// A folder read whole for a listing.
struct FolderContents {
  FolderEntry self;    // "."
  FolderEntry parent;  // "..", the folder itself where it has none
  std::vector<FolderEntry> entries;  // files and folders; other kinds left out
  std::uint64_t free_bytes = 0;
  std::vector<LeftOutEntry> left_out;
};

// Which entries of a folder a listing wants, by their host names: only those
// are looked up.
using NameFilter = std::function<bool(std::string_view host_name)>;

// A file written in one piece: it holds its whole text, or it is gone.
class WholeFile {
 public:
  virtual ~WholeFile() = default;
  // Writes `bytes` and closes the file. The fault when they could not all be
  // written; the file is removed then.
  virtual std::optional<DosFault> WriteAndClose(std::string_view bytes) = 0;
};

// A change to a file that a board check asks about without making it.
enum class FileChange {
  kAppend,  // open for appending, creating it when missing
  kRemove,  // remove it (a link itself, never what it leads to)
  kCreate,  // create it where there is none (an old one removed first)
  kStart,   // start it as a program
};

class FileService {
 public:
  virtual ~FileService() = default;
  // Both raise the program's error number when the file cannot be opened.
  virtual std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) = 0;
  // Creates a missing file; writes go to the physical end.
  virtual std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) = 0;
  // An existing file for reading and, where it can be written, for
  // appending through the same open file. Raises as OpenForReading does. By
  // default it is read as OpenForReading reads it, and no appender comes
  // with it.
  virtual ReadThenAppend OpenForReadingThenAppending(std::string_view dos_name) {
    return {OpenForReading(dos_name), nullptr};
  }
  // The appends to `dos_name` begin: through `opened` (an appender of
  // OpenForReadingThenAppending) when given, otherwise as OpenForAppending
  // opens the name. Raises as OpenForAppending does.
  virtual std::unique_ptr<OutputFile> StartAppending(std::string_view dos_name,
                                                     std::unique_ptr<OutputFile> opened) {
    return opened ? std::move(opened) : OpenForAppending(dos_name);
  }
  // The facts of a regular file (a link counts as what it leads to); none
  // when there is none there or it cannot be looked at. None by default.
  virtual std::optional<FileFacts> Facts(std::string_view /*dos_name*/) { return std::nullopt; }
  // Removes the file (a link itself, never what it points to). True when it
  // is gone afterwards, also when there was none; false when it stays.
  // Raises error 7 when it cannot tell for want of memory.
  virtual bool Remove(std::string_view dos_name) = 0;
  // The folder's files; by default each opened by its whole name.
  virtual std::unique_ptr<FolderFiles> OpenFolder(std::string_view dos_folder);

  // DIR's services. DIR words what went wrong itself, as the interpreter
  // did from DOS's codes, so these report the DOS fault instead of raising.
  // By default a service has no folders: none is found, nothing is created
  // (files held in memory for a test).

  // The folder `dos_folder` read for a listing: the entries `wanted` lets,
  // looked up; a link counts as what it leads to, and is left out where the
  // name layer would not follow it. The fault when the folder cannot be
  // found, or cannot be read to its end: a folder read in part is not read.
  virtual std::variant<FolderContents, DosFault> ReadFolder(std::string_view dos_folder,
                                                            const NameFilter& wanted);
  // Creates `dos_name`, or empties it, for one whole text: never through a
  // link, and never waiting on a FIFO put in its place.
  virtual std::variant<std::unique_ptr<WholeFile>, DosFault> CreateWhole(
      std::string_view dos_name);

  // For the board check: the host name of every entry of `dos_folder`, in
  // no particular order (none when it cannot be found or read to its end),
  // and whether the file `dos_name`, there or not, lies in `dos_folder`.
  virtual std::optional<std::vector<std::string>> FolderNames(std::string_view dos_folder);
  virtual bool IsInFolder(std::string_view dos_name, std::string_view dos_folder);
  // Whether this process could make `change` to `dos_name`, asked of the
  // host without making it (with its effective ids, as a run by the same
  // user has them): the fault the change would meet, or nothing. A run asks
  // it too, after a removal failed, for the reason. By default nothing is
  // refused.
  virtual std::optional<DosFault> WouldRefuse(std::string_view dos_name, FileChange change);
};

// Each file opened through OpenForReading by the folder's name, "\\" and
// its own.
class FolderFilesByName : public FolderFiles {
 public:
  FolderFilesByName(FileService& files, std::string_view dos_folder)
      : files_(files), folder_(dos_folder) {}
  std::unique_ptr<InputFile> OpenForReading(std::string_view name) override {
    return files_.OpenForReading(folder_ + "\\" + std::string(name));
  }
  std::optional<FileFacts> Facts(std::string_view name) override {
    return files_.Facts(folder_ + "\\" + std::string(name));
  }

 private:
  FileService& files_;
  std::string folder_;
};

inline std::unique_ptr<FolderFiles> FileService::OpenFolder(std::string_view dos_folder) {
  return std::make_unique<FolderFilesByName>(*this, dos_folder);
}

inline std::variant<FolderContents, DosFault> FileService::ReadFolder(std::string_view,
                                                                      const NameFilter&) {
  return DosFault::Code(kDosPathNotFound);
}

inline std::variant<std::unique_ptr<WholeFile>, DosFault> FileService::CreateWhole(
    std::string_view) {
  return DosFault::Code(kDosAccessDenied);
}

inline std::optional<std::vector<std::string>> FileService::FolderNames(std::string_view) {
  return std::nullopt;
}

inline bool FileService::IsInFolder(std::string_view, std::string_view) { return false; }

inline std::optional<DosFault> FileService::WouldRefuse(std::string_view, FileChange) {
  return std::nullopt;
}

}  // namespace quorvell
