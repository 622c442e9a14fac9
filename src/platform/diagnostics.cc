#include "platform/diagnostics.h"

#include <unistd.h>

#include <cerrno>

namespace quorvell {

void HostDiagnostics::Report(std::string_view line) {
  std::string text = program_name_ + ": " + std::string(line) + "\n";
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
  std::size_t done = 0;
  while (done < line.size()) {
    ssize_t put = write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      all_written_ = false;
      return;
    }
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace quorvell
