#include "platform/text_reader.h"

#include <cstring>

#include "failure/failure.h"

namespace quorvell {

namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

class MemoryInputFile : public InputFile {
 public:
  explicit MemoryInputFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t n = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::unique_ptr<InputFile> InputFileOf(std::string bytes) {
  return std::make_unique<MemoryInputFile>(std::move(bytes));
}

TextReader::TextReader(std::unique_ptr<InputFile> file)
    : file_(std::move(file)), buffer_(kBufferSize) {}

int TextReader::Peek() {
  if (position_ == filled_) {
    if (at_physical_end_) return -1;
    filled_ = file_->Read(buffer_.data(), buffer_.size());
    position_ = 0;
    if (filled_ == 0) {
      at_physical_end_ = true;
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

bool TextReader::AtEnd() {
  int next = Peek();
  return next == -1 || next == kEndOfFileMark;
}

Text TextReader::ReadLine() {
  if (AtEnd()) Raise(kInputPastEnd);
  Text line;
  last_line_ended_ = false;
  for (;;) {
    int next = Peek();
    if (next == -1 || next == kEndOfFileMark) return line;
    char c = static_cast<char>(next);
    // The ending CR is taken even when the line has filled the read, so that
    // a line of exactly 255 characters does not leave an empty one behind.
    if (c == kCarriageReturn && (line.empty() || line.back() != kLineFeed)) {
      Advance();
      last_line_ended_ = true;
      while (Peek() == kLineFeed) Advance();
      return line;
    }
    if (line.size() == kMaxLineRead) return line;
    Advance();
    line.push_back(c);
  }
}

}  // namespace quorvell
