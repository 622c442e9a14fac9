#include "support/run_fakes.h"

#include "platform/failure.h"
#include "platform/text_reader.h"
#include "run/start.h"
#include "support/memory_output_file.h"

namespace quorvell::testing {

std::unique_ptr<InputFile> FakeFileService::OpenForReading(std::string_view dos_name) {
  std::string name(dos_name);
  opened_for_reading.push_back(name);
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
  return std::make_unique<MemoryOutputFile>(files[name]);
}

bool FakeFileService::Remove(std::string_view dos_name) {
  std::string name(dos_name);
  if (unremovable.contains(name)) return false;
  removed.push_back(name);
  files.erase(name);
  return true;
}

int FakeRun::Run(std::string_view command_tail) { return RunProgram(state, command_tail); }

std::string FakeRun::Row(int row) const { return TrimmedRow(screen, row); }

std::string TrimmedRow(const Screen& screen, int row) {
  std::string bytes = screen.RowBytes(row);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return bytes;
}

}  // namespace quorvell::testing
