/*
 * Sends standard error to a file, reports numbered lines while output is held, and compares the
 * file with the lines expected after the release. The cases sit on both sides of the point where
 * held lines start to be dropped.
 */
#include "platform/posix/host_diagnostics.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/board.h"

namespace quorvell {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::TextLines;

// Standard error goes to a file while it lives.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const std::string& path) : saved_(dup(STDERR_FILENO)) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StandardErrorToFile() {
    // Puts the real standard error back, so later test output no longer goes to the file.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(HostDiagnostics, LinesHeldBackKeepTheFirstAndTheLastAndCountTheRest) {
  struct Case {
    long lines;
    long left_out;
  } cases[] = {{3, 0}, {400, 0}, {401, 1}, {100000, 99600}};
  for (const Case& c : cases) {
    TempDir dir;
    std::string file = dir.path() + "/errors";
    {
      // Declared before diagnostics and so destroyed after it: whatever the diagnostics'
      // destructor still writes goes to the file too.
      StandardErrorToFile redirected(file);
      HostDiagnostics diagnostics("quorv200");
      diagnostics.Hold();
      for (long i = 1; i <= c.lines; ++i) diagnostics.Report("line " + std::to_string(i));
      diagnostics.Release();
      diagnostics.Report("after the release");
    }
    std::vector<std::string> written = TextLines(ReadFile(file));
    std::vector<std::string> expected;
    for (long i = 1; i <= c.lines; ++i) {
      if (i == HostDiagnostics::kHeldFirst + 1 && c.left_out > 0) {
        expected.push_back("quorv200: " + std::to_string(c.left_out) +
                           " lines left out here: of the lines held back while the screen "
                           "was drawn, only the first 200 and the last 200 are written");
        // Jumps to the last dropped line, and the loop's own step does the rest: for 100000 lines,
        // 201 + 99599 = 99800, then 99801 opens the tail.
        i += c.left_out - 1;
        continue;
      }
      expected.push_back("quorv200: line " + std::to_string(i));
    }
    expected.push_back("quorv200: after the release");
    EXPECT_EQ(written, expected) << c.lines << " lines";
  }
}

}  // namespace
}  // namespace quorvell
