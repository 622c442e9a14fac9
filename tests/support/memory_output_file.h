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

}  // namespace quorvell::testing
