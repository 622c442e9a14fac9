// Reading a file as DOS text lines: a CR ends a line (unless it follows an LF
// inside the line), LFs after it are skipped, a 26 or the end ends the file.
#pragma once

#include <memory>

#include "platform/file_service.h"
#include "platform/text.h"

namespace quorvell {

inline constexpr std::size_t kMaxLineRead = 255;
inline constexpr char kEndOfFileMark = 26;

class TextReader {
 public:
  explicit TextReader(std::unique_ptr<InputFile> file);

  // The next line, at most 255 characters (the rest comes in the next reads).
  // Error 62 when the file is already at its end.
  Text ReadLine();
  // The next unread byte is an end-of-file mark, or there is none.
  bool AtEnd();
  // Whether the last line read was ended by its CR (not by the end or a 26).
  bool last_line_ended() const { return last_line_ended_; }

 private:
  int Peek();  // -1 at the physical end
  void Advance() { ++position_; }

  std::unique_ptr<InputFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool at_physical_end_ = false;
  bool last_line_ended_ = false;
};

// An in-memory file, for reading a text already held.
std::unique_ptr<InputFile> InputFileOf(std::string bytes);

}  // namespace quorvell
