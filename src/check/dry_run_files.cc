#include "check/dry_run_files.h"

#include "failure/failure.h"
#include "listing/list_area_folder.h"
#include "platform/text_reader.h"

namespace quorvell {

namespace {

std::string ReadWhole(InputFile& file) {
  std::string bytes;
  char buffer[65536];
  while (std::size_t got = file.Read(buffer, sizeof buffer)) bytes.append(buffer, got);
  return bytes;
}

class HeldOutput : public OutputFile {
 public:
  HeldOutput(FileService& board, std::string name, std::vector<std::string>& appended)
      : board_(board), name_(std::move(name)), appended_(appended) {}

  std::uint64_t Size() override { return Content().size(); }
  std::string ReadFrom(std::uint64_t offset) override {
    const std::string& content = Content();
    return offset >= content.size() ? std::string() : content.substr(offset);
  }
  std::optional<DosFault> Write(std::string_view bytes) override {
    if (appended_.size() == written_before_ && bytes.starts_with("\r\n")) bytes.remove_prefix(2);
    appended_.emplace_back(bytes);
    return std::nullopt;
  }
  void TruncateTo(std::uint64_t) override {}

 private:
  const std::string& Content() {
    if (!content_) content_ = ReadWhole(*board_.OpenForReading(name_));
    return *content_;
  }

  FileService& board_;
  std::string name_;
  std::vector<std::string>& appended_;
  std::size_t written_before_ = appended_.size();
  std::optional<std::string> content_;
};

}  // namespace

std::unique_ptr<InputFile> DryRunFiles::OpenForReading(std::string_view dos_name) {
  if (dos_name == kListingFileName) {
    if (!listing_) Raise(kFileNotFound);
    return InputFileOf(*listing_);
  }
  return board_.OpenForReading(dos_name);
}

std::unique_ptr<OutputFile> DryRunFiles::OpenForAppending(std::string_view dos_name) {
  return std::make_unique<HeldOutput>(board_, std::string(dos_name), appended_);
}

bool DryRunFiles::Remove(std::string_view dos_name) {
  if (dos_name == kListingFileName) listing_.reset();
  return true;
}

}  // namespace quorvell
