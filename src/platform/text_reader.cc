/*
 * Cuts the bytes of an InputFile into lines by way of one buffer. Peek refills the buffer when it
 * is used up, and since the code looks past a line end or a mark through Peek, a CR and its LF may
 * fall into different reads. ReadLineInto does the work for both ReadLine and SkipRestOfLine. It
 * begins with AtEnd, which in the FILES.BBS reading may step over marks and leave marks_skipped_
 * set for the read to turn into an empty line.
 */
#include "platform/text_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/failure.h"

namespace quorvell {

namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

// The bytes that end a run of ordinary ones, in each reading.
constexpr std::array<bool, 256> RunEnds(bool files_bbs) {
  // Indexed by the unsigned value of a byte. In the DOS reading an LF is an ordinary byte and goes
  // into the line with its run.
  std::array<bool, 256> table{};
  table[kCarriageReturn] = table[kEndOfFileMark] = true;
  if (files_bbs) table[kLineFeed] = true;
  return table;
}
constexpr std::array<bool, 256> kDosRunEnds = RunEnds(false);
constexpr std::array<bool, 256> kFilesBbsRunEnds = RunEnds(true);

class MemoryInputFile : public InputFile {
 public:
  explicit MemoryInputFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // Seek keeps at_ within the bytes, so this difference cannot wrap round.
    std::size_t n = std::min(size, bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  std::optional<std::uint64_t> Seek(std::int64_t offset, int whence) override {
    std::int64_t base = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? static_cast<std::int64_t>(at_)
                        : whence == SEEK_END ? static_cast<std::int64_t>(bytes_.size())
                                             : -1;
    // An unknown whence has given -1 and is refused here. The second test refuses a position
    // before the start: from base 10, an offset of -10 is accepted and -11 is not.
    if (base < 0 || offset < -base) return std::nullopt;
    // Past the end reads as the end, as it does on a host file.
    at_ = static_cast<std::size_t>(
        std::min<std::int64_t>(base + offset, static_cast<std::int64_t>(bytes_.size())));
    // The position asked for, not the one kept: 5 past the end of 3 bytes returns 8 while at_ is
    // 3.
    return base + offset;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::unique_ptr<InputFile> InputFileOf(std::string bytes) {
  return std::make_unique<MemoryInputFile>(std::move(bytes));
}

TextReader::TextReader(std::unique_ptr<InputFile> file, LineEnds ends)
    : file_(std::move(file)),
      ends_(ends),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

// Only a read of 0 bytes counts as the end; a short read does not. The end is remembered, so the
// file is not read again after it.
int TextReader::Peek() {
  if (position_ == filled_) {
    if (at_physical_end_) return -1;
    filled_ = file_->Read(buffer_.get(), kBufferSize);
    position_ = 0;
    if (filled_ == 0) {
      at_physical_end_ = true;
      return -1;
    }
  }
  // Without the cast, byte 255 could come back as -1 and pass for the end.
  return static_cast<unsigned char>(buffer_[position_]);
}

bool TextReader::SkipMarks() {
  while (Peek() == kEndOfFileMark) Advance();
  return Peek() != -1;
}

bool TextReader::AtEnd() {
  // The marks are already behind, so a repeated call must not look at the bytes again: an empty
  // line is still owed.
  if (marks_skipped_) return false;
  int next = Peek();
  if (next == -1) return true;
  if (next != kEndOfFileMark) return false;
  if (ends_ == LineEnds::kDos) return true;
  marks_skipped_ = SkipMarks();
  return !marks_skipped_;
}

Text TextReader::ReadLine() {
  Text line;
  ReadLineInto(line);
  return line;
}

void TextReader::SkipRestOfLine() {
  // One piece's room, used again for every piece.
  Text piece;
  while (last_stop_ == LineStop::kLimit && !AtEnd()) ReadLineInto(piece);
}

void TextReader::ReadLineInto(Text& line) {
  // Must come before the test of marks_skipped_, since AtEnd is what sets it.
  if (AtEnd()) Raise(kInputPastEnd);
  line.clear();
  if (marks_skipped_) {
    marks_skipped_ = false;
    last_stop_ = LineStop::kInnerMark;
    return;
  }
  const bool files_bbs = ends_ == LineEnds::kFilesBbs;
  for (;;) {
    if (Peek() == -1) {
      last_stop_ = LineStop::kEnd;
      return;
    }
    // Ordinary bytes are taken a buffer's run at a time.
    const char* begin = buffer_.get() + position_;
    const char* end = buffer_.get() + filled_;
    const char* at = begin;
    std::size_t room = kMaxLineRead - line.size();
    // The lengths are compared first because begin + room may lie beyond the buffer.
    const char* stop = static_cast<std::size_t>(end - begin) < room ? end : begin + room;
    const std::array<bool, 256>& ends_a_run = files_bbs ? kFilesBbsRunEnds : kDosRunEnds;
    while (at != stop && !ends_a_run[static_cast<unsigned char>(*at)]) ++at;
    line.append(begin, at);
    position_ += static_cast<std::size_t>(at - begin);
    // The buffer ran out, so there is no byte at `at` to look at. If the line is full as well,
    // room is 0 in the next round and only the byte after the line is examined.
    if (at == end) continue;
    // A line end is taken even when the line has filled the read, so that a
    // line of exactly 255 characters does not leave an empty one.
    if (*at == kEndOfFileMark) {
      // The DOS reading leaves the mark unread, so AtEnd stays true from then on. The FILES.BBS
      // reading steps over it here without setting marks_skipped_, so "ab", a mark and "cd" give
      // two lines with no empty one between them.
      last_stop_ = files_bbs && SkipMarks() ? LineStop::kInnerMark : LineStop::kEnd;
      return;
    }
    if (files_bbs) {
      if (*at == kLineFeed) {
        Advance();
        last_stop_ = LineStop::kLf;
      } else if (*at == kCarriageReturn) {
        Advance();
        last_stop_ = LineStop::kCr;
        if (Peek() == kLineFeed) {
          Advance();
          last_stop_ = LineStop::kCrLf;
        }
      } else {
        last_stop_ = LineStop::kLimit;
      }
      return;
    }
    // The last byte is taken from the line and not from the buffer, so an LF that came with the
    // previous fill still counts.
    if (*at == kCarriageReturn && (line.empty() || line.back() != kLineFeed)) {
      Advance();
      last_stop_ = LineStop::kCr;
      while (Peek() == kLineFeed) {
        Advance();
        last_stop_ = LineStop::kCrLf;
      }
      return;
    }
    if (line.size() == kMaxLineRead) {
      last_stop_ = LineStop::kLimit;
      return;
    }
    // A CR right after an LF stays in the line.
    Advance();
    line.push_back(kCarriageReturn);
  }
}

}  // namespace quorvell
