#include "platform/line_appender.h"

#include <algorithm>

#include "platform/failure.h"
#include "platform/text_reader.h"

namespace quorvell {

namespace {

// The tail is read back from the end this much at a time, so that a file of
// any size costs one small buffer.
constexpr std::size_t kTailChunk = 4096;

// What has to be written after the content so that the next line is read as
// a line of its own: nothing when it is empty or its last byte is a CR or an
// LF, otherwise CR LF. The marks at its very end are already cut away.
std::string_view LineEndAfter(int last_byte) {
  if (last_byte < 0 || last_byte == '\r' || last_byte == '\n') return {};
  return "\r\n";
}

struct Tail {
  std::uint64_t size = 0;  // the file's size as its tail was read
  std::uint64_t kept = 0;  // the size without the marks at the very end
  int last_byte = -1;      // the byte before them; -1 when there is none
};

Tail TailOf(OutputFile& file) {
  char chunk[kTailChunk];
  Tail tail;
  tail.size = tail.kept = file.Size();
  while (tail.kept > 0) {
    std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(tail.kept, kTailChunk));
    std::uint64_t from = tail.kept - length;
    std::size_t got = file.ReadAt(from, chunk, length);
    // A file cut shorter meanwhile: its end now is no further than where the
    // read stopped, and its tail is looked for from there, so that cutting
    // the marks away never lengthens it.
    if (got < length) {
      tail.size = tail.kept = std::min<std::uint64_t>(from + got, file.Size());
      continue;
    }
    while (length > 0 && chunk[length - 1] == kEndOfFileMark) --length;
    tail.kept = from + length;
    if (length > 0) {
      tail.last_byte = static_cast<unsigned char>(chunk[length - 1]);
      return tail;
    }
  }
  return tail;
}

}  // namespace

void LineAppender::AppendLine(std::string_view text) {
  Text line(text);
  AppendLines(std::span<const Text>(&line, 1));
}

void LineAppender::AppendLines(std::span<const Text> lines) {
  std::uint64_t marks_removed = 0;
  std::string bytes;
  if (!tail_sealed_) {
    Tail tail = TailOf(*file_);
    marks_removed = tail.size - tail.kept;
    if (marks_removed > 0) file_->TruncateTo(tail.kept);
    bytes = LineEndAfter(tail.last_byte);
  }
  for (const Text& line : lines) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  if (auto failed = file_->Write(bytes)) {
    file_->TruncateTo(failed->began_at);
    // The marks were just cut away, so there is room to give them back.
    const std::string marks(
        static_cast<std::size_t>(std::min<std::uint64_t>(marks_removed, kTailChunk)),
        kEndOfFileMark);
    for (std::uint64_t left = marks_removed; left > 0;) {
      std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(left, marks.size()));
      if (file_->Write(std::string_view(marks).substr(0, run))) break;
      left -= run;
    }
    RaiseDosFault(failed->fault);
  }
  tail_sealed_ = true;
}

}  // namespace quorvell
