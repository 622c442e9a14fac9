// The DOS file services the program uses, as a small interface: the host
// implementation maps DOS names onto folders, tests inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
};

// Files of one folder opened by name, for opening many of them: the host
// finds the folder once and reads its names once.
class FolderFiles {
 public:
  virtual ~FolderFiles() = default;
  // `name` is an entry of the folder (no separator), matched as a DOS name
  // is. Raises as FileService::OpenForReading does.
  virtual std::unique_ptr<InputFile> OpenForReading(std::string_view name) = 0;
};

class FileService {
 public:
  virtual ~FileService() = default;
  // Both raise the program's error number when the file cannot be opened.
  virtual std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) = 0;
  // Creates a missing file; writes go to the physical end.
  virtual std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) = 0;
  // Removes the file (a link itself, never what it points to). True when it
  // is gone afterwards, also when there was none; false when it stays.
  // Raises error 7 when it cannot tell for want of memory.
  virtual bool Remove(std::string_view dos_name) = 0;
  // The folder's files; by default each opened by its whole name.
  virtual std::unique_ptr<FolderFiles> OpenFolder(std::string_view dos_folder);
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

 private:
  FileService& files_;
  std::string folder_;
};

inline std::unique_ptr<FolderFiles> FileService::OpenFolder(std::string_view dos_folder) {
  return std::make_unique<FolderFilesByName>(*this, dos_folder);
}

}  // namespace quorvell
