#include "support/run_fakes.h"

#include "failure/failure.h"
#include "platform/text_reader.h"
#include "run/start.h"

namespace quorvell::testing {

namespace {

// Appends to one entry of the fake's file map (map nodes never move).
class MemoryOutputFile : public OutputFile {
 public:
  explicit MemoryOutputFile(std::string& content) : content_(content) {}
  std::uint64_t Size() override { return content_.size(); }
  std::string ReadFrom(std::uint64_t offset) override {
    return offset >= content_.size() ? std::string() : content_.substr(offset);
  }
  std::optional<DosFault> Write(std::string_view bytes) override {
    content_.append(bytes);
    return std::nullopt;
  }
  void TruncateTo(std::uint64_t size) override { content_.resize(size); }

 private:
  std::string& content_;
};

}  // namespace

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

int FakeRun::Run(std::string_view command_tail) { return RunProgram(state, command_tail); }

std::string FakeRun::Row(int row) const { return TrimmedRow(screen, row); }

std::string TrimmedRow(const Screen& screen, int row) {
  std::string bytes = screen.RowBytes(row);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return bytes;
}

}  // namespace quorvell::testing
