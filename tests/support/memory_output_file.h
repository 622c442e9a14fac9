// An output file held in a string, for the fakes of the file services.
#pragma once

#include <string>

#include "platform/file_service.h"

namespace quorvell::testing {

// Appends to `content`, which must outlive the file (a map entry will do:
// map nodes never move).
class MemoryOutputFile : public OutputFile {
 public:
  explicit MemoryOutputFile(std::string& content) : content_(content) {}
  std::uint64_t Size() override { return content_.size(); }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (offset >= content_.size()) return 0;
    return content_.copy(buffer, size, static_cast<std::size_t>(offset));
  }
  std::optional<WriteFault> Write(std::string_view bytes) override {
    content_.append(bytes);
    return std::nullopt;
  }
  void TruncateTo(std::uint64_t size) override { content_.resize(size); }

 private:
  std::string& content_;
};

}  // namespace quorvell::testing
