/*
 * Checks the end line that Format builds, without raising a signal or writing to a log. For each
 * case it arms the static state, sets the offset and the counts, and takes the line apart with a
 * regular expression. The time stamp is compared with one that StampAt works out on its own
 * through the C library.
 */
#include "platform/posix/signal_end_line.h"

#include <signal.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace quorvell {
namespace {

// The local time as a log line begins, from the C library, for `offset`.
std::string StampAt(std::time_t when, long offset) {
  // The offset is added first and the sum is read as UTC, so the machine's own time zone has no
  // part in the result.
  std::time_t local = when + offset;
  std::tm parts{};
  gmtime_r(&local, &parts);
  char text[48];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
  long minutes = offset / 60;
  char sign = minutes < 0 ? '-' : '+';
  // The sign is kept apart before the division: -28800 seconds are -480 minutes and print as
  // "-08:00", and 19800 seconds print as "+05:30".
  if (minutes < 0) minutes = -minutes;
  char zone[32];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, minutes / 60, minutes % 60);
  return std::string(text) + zone;
}

TEST(SignalEndLine, SaysTheSignalTheCountsAndTheTimeAsTheLogDoes) {
  struct Case {
    long offset;
    int signal_number;
    const char* name;
    long areas, files;
  } cases[] = {
      {0, SIGTERM, "SIGTERM", 3, 4},
      {5 * 3600 + 1800, SIGUSR1, "SIGUSR1", 0, 0},
      {-8 * 3600, SIGRTMIN + 3, "SIGRTMIN+3", 100, 123456},
  };
  for (const Case& c : cases) {
    auto started = std::chrono::steady_clock::now() - std::chrono::milliseconds(1500);
    // Format is called directly below, so no open descriptor is needed.
    signal_end_line::Arm(-1, "quorv200[4242]: ", started);
    signal_end_line::SetUtcOffset(c.offset);
    signal_end_line::SetCounts(c.areas, c.files);
    std::time_t before = std::time(nullptr);
    char text[512];
    std::size_t length = signal_end_line::Format(c.signal_number, text, sizeof text);
    std::time_t after = std::time(nullptr);
    ASSERT_GT(length, 0u) << c.name;
    std::string line(text, length);
    std::smatch match;
    const std::regex shape(R"((\S+) quorv200\[4242\]: end: ended by (\S+), (\d+) areas searched, )"
                           R"((\d+) new files found, exit status (\d+), (\d+)\.(\d{3}) s\n)");
    ASSERT_TRUE(std::regex_match(line, match, shape)) << line;
    // The second may turn over while Format runs, so the stamp may match the clock read before it
    // or after it.
    EXPECT_TRUE(match[1] == StampAt(before, c.offset) || match[1] == StampAt(after, c.offset))
        << match[1];
    EXPECT_EQ(match[2], c.name);
    EXPECT_EQ(std::stol(match[3]), c.areas);
    EXPECT_EQ(std::stol(match[4]), c.files);
    EXPECT_EQ(std::stoi(match[5]), 128 + c.signal_number);
    long took_ms = std::stol(match[6]) * 1000 + std::stol(match[7]);
    EXPECT_GE(took_ms, 1500) << line;
    EXPECT_LT(took_ms, 10000) << line;
  }
  // The armed state and the counts are static and would outlast this test.
  signal_end_line::Disarm();
  signal_end_line::SetCounts(0, 0);
  // A buffer too small for the line gets none of it.
  char small[16];
  EXPECT_EQ(signal_end_line::Format(SIGTERM, small, sizeof small), 0u);
}

}  // namespace
}  // namespace quorvell
