#include "platform/posix/host_diagnostics.h"

#include "platform/one_line_text.h"
#include "platform/posix/write_all.h"

namespace quorvell {

void HostDiagnostics::Report(std::string_view line) {
  // One line, as the run log has it: a path from an area record may hold a
  // line feed, or a terminal's control codes.
  std::string text = program_name_ + ": " + OneLineText(line) + "\n";
  if (!holding_) {
    Write(text);
  } else if (held_first_.size() < kHeldFirst) {
    held_first_.push_back(std::move(text));
  } else {
    held_last_.push_back(std::move(text));
    if (held_last_.size() > kHeldLast) {
      held_last_.pop_front();
      ++left_out_;
    }
  }
}

void HostDiagnostics::Release() {
  holding_ = false;
  for (const std::string& line : held_first_) Write(line);
  if (left_out_ > 0)
    Write(program_name_ + ": " + std::to_string(left_out_) +
          " lines left out here: of the lines held back while the screen was drawn, only the "
          "first " + std::to_string(kHeldFirst) + " and the last " + std::to_string(kHeldLast) +
          " are written\n");
  for (const std::string& line : held_last_) Write(line);
  held_first_.clear();
  held_last_.clear();
  left_out_ = 0;
}

void HostDiagnostics::Write(const std::string& line) {
  // One write a line, so that lines of several runs sharing a log stay whole.
  if (!WriteToStandardError(line)) all_written_ = false;
}

}  // namespace quorvell
