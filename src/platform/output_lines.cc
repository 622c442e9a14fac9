/*
 * Gathers bytes in line_ across Add calls and passes them on at each LF, at kMaxLine bytes and at
 * Finish.
 */
#include "platform/output_lines.h"

namespace quorvell {

void OutputLines::Add(std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n') {
      Pass();
      continue;
    }
    line_.push_back(c);
    if (line_.size() >= kMaxLine) Pass();
  }
}

void OutputLines::Finish() { Pass(); }

// Trimming here, not in Add, also catches a CR that came in an earlier piece than its LF.
void OutputLines::Pass() {
  while (!line_.empty() && (line_.back() == '\r' || line_.back() == ' ')) line_.pop_back();
  // Blank lines carry nothing for the sysop.
  if (line_.find_first_not_of(" \t\r") != std::string::npos) sink_(line_);
  line_.clear();
}

}  // namespace quorvell
