/*
 * Checks the run log on real files: lines are appended through HostRunLog, then the file is read
 * back and compared as text. Failures are seen from two sides: an open that fails gives its reason
 * to the caller, while a write that fails later reaches the Diagnostics object. The last test
 * changes the time zone of the whole process and puts it back at its end.
 */
#include "platform/posix/host_run_log.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "support/board.h"

namespace quorvell {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::TextLines;
using testing::WriteFile;

std::unique_ptr<HostRunLog> OpenLog(const std::string& path, Diagnostics& trouble) {
  std::string why;
  std::unique_ptr<HostRunLog> log = HostRunLog::Open(path, "quorv200", trouble, why);
  EXPECT_TRUE(log) << why;
  return log;
}

TEST(HostRunLog, AppendsStampedLinesAfterWhatTheFileHeld) {
  TempDir dir;
  std::string path = dir.path() + "/run.log";
  WriteFile(path, "an older line\n");
  // Declared outside the block of the logs, since each keeps a reference to it.
  RecordedDiagnostics trouble;
  {
    // Two runs sharing one log: neither overwrites the other.
    auto first = OpenLog(path, trouble);
    auto second = OpenLog(path, trouble);
    first->Record("start: one");
    second->Record("start: two");
    first->Record("end: one");
  }
  std::vector<std::string> lines = TextLines(ReadFile(path));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "an older line");
  std::string pid = std::to_string(getpid());
  // The stamp and process id are matched outside the group, so match[1] is the event alone. Both
  // logs live in this process and so share one id.
  const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d quorv200\[)" + pid +
                           R"(\]: (.*))");
  const char* events[] = {"start: one", "start: two", "end: one"};
  for (int i = 0; i < 3; ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i + 1], match, stamped)) << lines[i + 1];
    EXPECT_EQ(match[1], events[i]);
  }
  EXPECT_TRUE(trouble.lines.empty());
}

TEST(HostRunLog, TheFirstLineOfARunStartsALineOfItsOwnAfterATornOne) {
  struct Case {
    const char* before;
    const char* kept;  // what stands before the run's first line
  } cases[] = {
      {"", ""},
      {"a whole line\n", "a whole line\n"},
      {"2026-12-22T03:30:00+01:00 quorv200[42]: area 3: C:\\FI", "2026-12-22T03:30:00+01:00 "
                                                                  "quorv200[42]: area 3: C:\\FI\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = dir.path() + "/run.log";
    WriteFile(path, c.before);
    RecordedDiagnostics trouble;
    {
      auto log = OpenLog(path, trouble);
      log->Record("start: one");
      log->Record("end: one");
    }
    std::string text = ReadFile(path);
    // rfind from position 0 can match only there, which makes this a prefix test.
    ASSERT_EQ(text.rfind(c.kept, 0), 0u) << text;
    std::vector<std::string> lines = TextLines(text.substr(std::string(c.kept).size()));
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_NE(lines[0].find("]: start: one"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("]: end: one"), std::string::npos) << lines[1];
  }
}

TEST(HostRunLog, ControlBytesCannotBreakAnEventIntoLines) {
  TempDir dir;
  std::string path = dir.path() + "/run.log";
  RecordedDiagnostics trouble;
  // The temporary log is closed at the end of this statement, before the file is read. Byte 0x9a
  // and the path's backslash are expected back unchanged.
  OpenLog(path, trouble)->Record("area 1: C:\\A\r\nB\x1b[2J\x7f\x01\x9a");
  std::string text = ReadFile(path);
  EXPECT_EQ(text.substr(text.find(": area")),
            ": area 1: C:\\A\\x0d\\x0aB\\x1b[2J\\x7f\\x01\x9a\n");
}

TEST(HostRunLog, ALogThatCannotBeOpenedSaysWhy) {
  TempDir dir;
  RecordedDiagnostics trouble;
  // Opening creates a missing file but no missing folder, and a folder cannot be opened for
  // writing.
  for (const std::string& path : {dir.path() + "/missing/run.log", dir.path()}) {
    std::string why;
    EXPECT_FALSE(HostRunLog::Open(path, "quorv200", trouble, why)) << path;
    EXPECT_FALSE(why.empty()) << path;
  }
}

TEST(HostRunLog, AFailedWriteIsReportedOnceAndTheLogGivenUp) {
  // This device opens normally but fails each write with ENOSPC, as a full disk does.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this host";
  RecordedDiagnostics trouble;
  auto log = OpenLog("/dev/full", trouble);
  log->Record("start: batch mode (/B)");
  // The failed write before this set the descriptor to -1, so this call returns early and reports
  // nothing.
  log->Record("area 0: C:\\FILES");
  ASSERT_EQ(trouble.lines.size(), 1u);
  EXPECT_EQ(trouble.lines[0],
            "the run log /dev/full cannot be written (No space left on device); "
            "the run goes on without it");
}

TEST(HostRunLog, TheTimeCarriesItsOffsetFromUtc) {
  const char* saved = std::getenv("TZ");
  // Copied, because setenv may invalidate the pointer from getenv.
  std::string saved_zone = saved ? saved : "";
  struct Case {
    const char* zone;
    const char* offset;
  } cases[] = {{"UTC0", "+00:00"}, {"IST-5:30", "+05:30"}, {"NST3:30", "-03:30"}};
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    // localtime_r need not reread TZ by itself.
    tzset();
    std::string stamp = LocalTimestamp();
    // 19 characters of date and time, then 6 of offset.
    EXPECT_EQ(stamp.size(), 25u) << stamp;
    EXPECT_EQ(stamp.substr(19), c.offset) << c.zone;
  }
  if (saved) setenv("TZ", saved_zone.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace quorvell
