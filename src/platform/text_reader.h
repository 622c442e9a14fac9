// Reading a file as text lines, in one of two readings: the DOS one (a CR
// ends a line unless it follows an LF inside the line, LFs after it are
// skipped, a 26 or the end ends the file) or the FILES.BBS one (CR LF, CR or an
// LF alone end a line; a 26 with more bytes after it ends a line too).
#pragma once

#include <memory>

#include "platform/file_service.h"
#include "platform/text.h"

namespace quorvell {

inline constexpr std::size_t kMaxLineRead = 255;
inline constexpr char kEndOfFileMark = 26;

enum class LineEnds {
  // Configuration records and the DIR listing: bytes 10 and 13 may
  // be settings, so an LF alone never ends a line.
  kDos,
  // FILES.BBS read for its keys: files edited on Unix end lines with LF
  // alone, and lines added after a trailing mark follow that mark.
  kFilesBbs,
};

// How the last read line stopped.
enum class LineStop {
  kCrLf,      // CR, then LF (the DOS reading skips every LF after the CR)
  kCr,        // CR alone
  kLf,        // LF alone (FILES.BBS reading only)
  kInnerMark, // end-of-file marks with more bytes after them (FILES.BBS reading only)
  kLimit,     // 255 characters read; the rest of the line comes next
  kEnd,       // the end of the file, or a 26 that ends it
};

class TextReader {
 public:
  explicit TextReader(std::unique_ptr<InputFile> file, LineEnds ends = LineEnds::kDos);

  // The next line, at most 255 characters (the rest comes in the next reads).
  // Error 62 when the file is already at its end.
  Text ReadLine();
  // After a read that stopped at 255 characters, reads on to the end of the
  // line, as further reads would, keeping nothing of it: last_stop() then
  // says how the whole line ended. Does nothing after any other stop.
  void SkipRestOfLine();
  // The next unread byte is an end-of-file mark, or there is none. In the
  // FILES.BBS reading, marks count only when nothing but marks follows them.
  bool AtEnd();
  LineStop last_stop() const { return last_stop_; }
  // The next unread byte (the 26 that ended the last line, for one); -1 at
  // the physical end.
  int NextByte() { return Peek(); }
  // Whether the last line read was ended by a line end (not by the end, a
  // 26 or the 255-character limit).
  bool last_line_ended() const {
    return last_stop_ == LineStop::kCrLf || last_stop_ == LineStop::kCr ||
           last_stop_ == LineStop::kLf;
  }

 private:
  int Peek();  // -1 at the physical end
  void Advance() { ++position_; }
  // Steps over a run of marks; true when more bytes follow them.
  bool SkipMarks();
  // ReadLine into `line`, which it empties first.
  void ReadLineInto(Text& line);

  std::unique_ptr<InputFile> file_;
  LineEnds ends_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool at_physical_end_ = false;
  // Marks at the start of a line, already stepped over: they end an empty line.
  bool marks_skipped_ = false;
  LineStop last_stop_ = LineStop::kEnd;
};

// An in-memory file, for reading a text already held.
std::unique_ptr<InputFile> InputFileOf(std::string bytes);

}  // namespace quorvell
