// The project's core guarantee: a file appended to only ever gains whole
// lines, whatever fails or kills the run on the way.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/file_service.h"
#include "platform/text.h"

namespace quorvell {

// Appends lines to one file so that it only ever gains whole lines.
class LineAppender {
 public:
  explicit LineAppender(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}

  // One write of the text and CR LF. A write that does not complete is cut
  // back before its error is raised. Before the first line, end-of-file marks
  // at the very end are removed and an unended last line is ended, so that a
  // reader sees every appended line as a line of its own.
  void AppendLine(std::string_view text);
  // An entry of several lines, each with its CR LF, in one write: a kill
  // leaves the whole entry or none of it, and a failed write is cut back to
  // before its first line.
  void AppendLines(std::span<const Text> lines);
  // What the name of the file appended to leads to now.
  FileAtName FileAtItsName() { return file_->AtItsName(); }

 private:
  std::unique_ptr<OutputFile> file_;
  bool tail_sealed_ = false;
};

}  // namespace quorvell
