#include "platform/posix/host_diagnostics.h"

#include "platform/one_line_text.h"
#include "platform/posix/write_all.h"

namespace quorvell {

void HostDiagnostics::Report(std::string_view line) {
  // One line, as the run log has it: a path from an area record may hold a
  // line feed, or a terminal's control codes.
  std::string text = program_name_ + ": " + OneLineText(line) + "\n";
  if (holding_) {
    held_.push_back(std::move(text));
    return;
  }
  Write(text);
}

void HostDiagnostics::Release() {
  holding_ = false;
  for (const std::string& line : held_) Write(line);
  held_.clear();
}

void HostDiagnostics::Write(const std::string& line) {
  // One write a line, so that lines of several runs sharing a log stay whole.
  if (!WriteToStandardError(line)) all_written_ = false;
}

}  // namespace quorvell
