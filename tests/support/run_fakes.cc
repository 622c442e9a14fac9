/*
 * Keeps the files and folders of a run in maps, so a test sets them up beforehand and reads the
 * results afterwards. Files opened for writing work directly on the strings in `files`, by
 * reference, so the FakeFileService must outlive them. FakeRun hands its state, wired to these
 * fakes, to RunProgram.
 */
#include "support/run_fakes.h"

#include "platform/failure.h"
#include "platform/text_reader.h"
#include "run/start.h"
#include "support/memory_output_file.h"

namespace quorvell::testing {

std::unique_ptr<InputFile> FakeFileService::OpenForReading(std::string_view dos_name) {
  std::string name(dos_name);
  opened_for_reading.push_back(name);
  // Runs before the maps are looked at, so the hook can still add the file or set an error for
  // this very open.
  if (on_open) on_open(name);
  if (auto error = open_errors.find(name); error != open_errors.end()) Raise(error->second);
  auto file = files.find(name);
  if (file == files.end()) Raise(kFileNotFound);
  return InputFileOf(file->second);
}

std::unique_ptr<OutputFile> FakeFileService::OpenForAppending(std::string_view dos_name) {
  std::string name(dos_name);
  opened_for_appending.push_back(name);
  if (on_open) on_open(name);
  if (auto error = open_errors.find(name); error != open_errors.end()) Raise(error->second);
  // Indexing creates an empty file when the name is new; an existing one keeps its content.
  return std::make_unique<MemoryOutputFile>(files[name]);
}

bool FakeFileService::Remove(std::string_view dos_name) {
  std::string name(dos_name);
  if (unremovable.contains(name)) return false;
  // Recorded even when no such file exists: only `unremovable` makes a removal fail.
  removed.push_back(name);
  files.erase(name);
  return true;
}

std::variant<FolderContents, DosFault> FakeFileService::ReadFolder(std::string_view dos_folder,
                                                                   const NameFilter& wanted) {
  std::string name(dos_folder);
  if (auto fault = folder_faults.find(name); fault != folder_faults.end()) return fault->second;
  auto folder = folders.find(name);
  if (folder == folders.end()) return DosFault::Code(kDosPathNotFound);
  // Filters a copy, so the stored folder keeps its entries for the next read.
  FolderContents read = folder->second;
  std::erase_if(read.entries, [&](const FolderEntry& entry) { return !wanted(entry.name); });
  return read;
}

namespace {

class MemoryWholeFile : public WholeFile {
 public:
  explicit MemoryWholeFile(std::string& content) : content_(content) {}
  std::optional<DosFault> WriteAndClose(std::string_view bytes) override {
    content_ = std::string(bytes);
    return std::nullopt;
  }

 private:
  std::string& content_;
};

}  // namespace

std::variant<std::unique_ptr<WholeFile>, DosFault> FakeFileService::CreateWhole(
    std::string_view dos_name) {
  std::string& content = files[std::string(dos_name)];
  // Emptied on creation, so the old content is gone even if WriteAndClose is not called.
  content.clear();
  return std::make_unique<MemoryWholeFile>(content);
}

std::optional<std::vector<std::string>> FakeFileService::FolderNames(
    std::string_view dos_folder) {
  std::string name(dos_folder);
  if (folder_faults.contains(name)) return std::nullopt;
  auto folder = folders.find(name);
  if (folder == folders.end()) return std::nullopt;
  std::vector<std::string> names;
  for (const FolderEntry& entry : folder->second.entries) names.push_back(entry.name);
  return names;
}

int FakeRun::Run(std::string_view command_tail) { return RunProgram(state, command_tail); }

std::string FakeRun::Row(int row) const { return TrimmedRow(screen, row); }

std::string TrimmedRow(const Screen& screen, int row) {
  std::string bytes = screen.RowBytes(row);
  // For an all-blank row the search gives npos, and adding 1 wraps to 0, so the whole row is
  // erased.
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return bytes;
}

}  // namespace quorvell::testing
