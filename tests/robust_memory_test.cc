// Memory on a real board: a huge FILES.BBS costs no more than a small one,
// and an allocation that fails ends the run on an error screen, never in an
// abort.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <regex>

#include "support/board.h"
#include "support/emulation.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

constexpr long kMaxResidentKilobytes = 64 * 1024;

// Memory limits change nothing in a build whose sanitizers reserve terabytes
// of address space at start.
bool SanitizedBuild() {
#ifdef QUORVELL_SANITIZED_BUILD
  return true;
#else
  return false;
#endif
}

#define SKIP_IN_THE_SANITIZER_BUILD()                                                    \
  if (SanitizedBuild())                                                                  \
  GTEST_SKIP() << "memory limits are meaningless under the sanitizers (they reserve far " \
                  "more address space than any limit here); run in the normal build"

// /B run by a shell that first runs `setup` (a ulimit, an export), under
// `wrapper` when one is given.
RunResult RunLimited(const Board& board, const std::string& setup, int timeout_seconds = 60,
                     const std::string& wrapper = "") {
  RunOptions options;
  options.working_directory = board.system_dir();
  options.environment["QUORVELL_DRIVE_C"] = board.drive_c();
  options.environment["TZ"] = "UTC";
  options.unset.push_back("COMSPEC");
  options.timeout_seconds = timeout_seconds;
  return Run("/bin/sh",
             {"-c", setup + " && exec " + wrapper + " \"$0\" /B", InstalledBinary("quorv200")},
             options);
}

// Whether the dynamic loader alone dies under `setup`: asked only to list the
// program's libraries (LD_TRACE_LOADED_OBJECTS), it maps them as for a run
// and stops before any of the program's code. At some limits its own first
// mapping fails and it dies of that, whatever the program's size.
bool LoaderDiesUnder(const Board& board, const std::string& setup) {
  RunOptions options;
  options.working_directory = board.system_dir();
  // For the program alone: the shell before it must run.
  RunResult run = Run("/bin/sh",
                      {"-c", setup + " && LD_TRACE_LOADED_OBJECTS=1 exec \"$0\"",
                       InstalledBinary("quorv200")},
                      options);
  return run.signal != 0;
}

// The peak resident memory that /usr/bin/time -v reported in `report`.
long PeakKilobytes(const std::string& report) {
  std::smatch match;
  std::string text = ReadFile(report);
  static const std::regex resident("Maximum resident set size \\(kbytes\\): (\\d+)");
  if (!std::regex_search(text, match, resident)) {
    ADD_FAILURE() << "no peak in the report:\n" << text;
    return -1;
  }
  return std::stol(match[1]);
}

TEST(MemoryOnABoard, AHugeFilesBbsIsReadWithinABoundedMemory) {
  SKIP_IN_THE_SANITIZER_BUILD();
  if (access("/usr/bin/time", X_OK) != 0)
    GTEST_SKIP() << "/usr/bin/time (Debian package time) is not installed";
  Board board;
  board.PutFile("FILES/GAMES/NEW.ZIP");
  board.SetAreaPath(0, "C:\\FILES\\GAMES");
  // 1 GB, almost all of it a hole: an end-of-file mark, then NULs.
  std::string listing = board.drive_c() + "/FILES/GAMES/FILES.BBS";
  {
    std::ofstream out(listing, std::ios::binary);
    out.put('\x1a');
    out.seekp((1L << 30) - 1);
    out.put('\0');
  }
  std::string report = board.root() + "/time.txt";
  RunResult run = RunLimited(board, "true", 120, "/usr/bin/time -v -o " + report);
  // After the mark, one line of NULs to the end: one name line, its key
  // from its start; the run reads it to its end and adds the file.
  EXPECT_EQ(run.output, SummaryScreen(1, 1)) << run.errors;
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_LT(PeakKilobytes(report), kMaxResidentKilobytes);
}

// 100,000 files in one area, all new: listed by the program itself and by
// doscmd (the report of /usr/bin/time covers the interpreter too).
TEST(MemoryOnABoard, AFolderOfAHundredThousandFilesStaysBounded) {
  SKIP_IN_THE_SANITIZER_BUILD();
  if (access("/usr/bin/time", X_OK) != 0)
    GTEST_SKIP() << "/usr/bin/time (Debian package time) is not installed";
  Board board;
  std::string folder = board.Folder("AREA");
  for (int i = 0; i < 100000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/F%07d.ZIP", i);
    int fd = open((folder + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name;
    close(fd);
  }
  board.SetAreaPath(0, "C:\\AREA");
  for (const std::string& comspec : {std::string(), InstalledBinary("doscmd")}) {
    SCOPED_TRACE(comspec.empty() ? "the built-in listing" : comspec);
    WriteFile(folder + "/FILES.BBS", "");
    std::string report = board.root() + "/time.txt";
    std::string setup = comspec.empty() ? "true" : "export COMSPEC=" + comspec;
    RunResult run = RunLimited(board, setup, 300, "/usr/bin/time -v -o " + report);
    EXPECT_NE(run.output.find("# of New Files Found:  100000\n"), std::string::npos)
        << run.output << run.errors;
    EXPECT_LT(PeakKilobytes(report), kMaxResidentKilobytes);
  }
}

// What the interpreter prints is held back while the screen is drawn on the
// terminal that standard error reaches too, and written after the final
// screen: 300 MB of it, on a pseudo-terminal.
TEST(MemoryOnABoard, InterpreterOutputHeldBackOnATerminalStaysBounded) {
  SKIP_IN_THE_SANITIZER_BUILD();
  if (access("/usr/bin/time", X_OK) != 0)
    GTEST_SKIP() << "/usr/bin/time (Debian package time) is not installed";
  Board board;
  board.PutFile("AREA/NEW.ZIP");
  WriteFile(board.Folder("AREA") + "/FILES.BBS", "");
  board.SetAreaPath(0, "C:\\AREA");
  std::string interpreter = board.root() + "/talkative.sh";
  WriteFile(interpreter, "#!/bin/sh\n"
                         "echo 'first line of the interpreter'\n"
                         "yes \"$(printf '%0999d' 0)\" | head -c 300000000\n"
                         "echo 'last line of the interpreter'\n"
                         "exec '" + InstalledBinary("doscmd") + "' \"$@\"\n");
  chmod(interpreter.c_str(), 0755);
  std::string report = board.root() + "/time.txt";

  int terminal;
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(board.system_dir().c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    setenv("QUORVELL_DRIVE_C", board.drive_c().c_str(), 1);
    setenv("COMSPEC", interpreter.c_str(), 1);
    setenv("TERM", "dumb", 1);
    unsetenv("QUORVELL_LOG");
    std::string program = InstalledBinary("quorv200");
    execl("/usr/bin/time", "time", "-v", "-o", report.c_str(), program.c_str(), "/B",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Drained as it comes; only the last of it is kept.
  std::string tail;
  long long total = 0;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the run and its interpreter are gone
    total += got;
    tail.append(buffer, static_cast<std::size_t>(got));
    if (tail.size() > (1 << 21)) tail.erase(0, tail.size() - (1 << 20));
  }
  close(terminal);
  int status;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  EXPECT_NE(tail.find("# of New Files Found:  1"), std::string::npos) << tail.substr(0, 2000);
  static const std::regex left_out(
      "quorv200: (\\d+) lines left out here: of the lines held back while the screen was "
      "drawn, only the first 200 and the last 200 are written");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(tail, match, left_out)) << tail.substr(0, 2000);
  EXPECT_GT(std::stol(match[1]), 290000);
  EXPECT_NE(tail.find("quorv200: first line of the interpreter\r\n"), std::string::npos);
  EXPECT_NE(tail.find("quorv200: last line of the interpreter\r\n"), std::string::npos);
  EXPECT_LT(total, 10'000'000) << "only the kept lines reach the terminal";
  EXPECT_LT(PeakKilobytes(report), kMaxResidentKilobytes);
}

// Limits from too little to start at all up to plenty: wherever an
// allocation fails, the run ends on a screen with exit 1.
TEST(MemoryOnABoard, AFailedAllocationEndsOnAnErrorScreen) {
  SKIP_IN_THE_SANITIZER_BUILD();
  SKIP_UNDER_EMULATION("qemu-user ignores the program's RLIMIT_AS, and ulimit -v limits the "
                       "emulator's own memory instead, so no run reaches the program's "
                       "allocations");
  Board board;
  for (int i = 0; i < 40; ++i) board.PutFile("FILES/GAMES/NEW" + std::to_string(i) + ".ZIP");
  std::string listing = board.drive_c() + "/FILES/GAMES/FILES.BBS";
  board.SetAreaPath(0, "C:\\FILES\\GAMES");
  static const std::regex error_seven("Error Number 7 has occurred during the .* routine!");
  int error_screens = 0, summaries_in_a_row = 0;
  for (long kilobytes = 1024; kilobytes < 256 * 1024 && summaries_in_a_row < 8;
       kilobytes += 32) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kilobytes));
    WriteFile(listing, "");
    RunResult run = RunLimited(board, "ulimit -v " + std::to_string(kilobytes));
    ASSERT_FALSE(run.timed_out);
    if (run.exit_status == 0) {
      // Enough memory: the whole work, never a part of it passed over.
      EXPECT_NE(run.output.find("File Areas Searched:   1\n# of New Files Found:  40\n"),
                std::string::npos)
          << run.output << run.errors;
      ++summaries_in_a_row;
      continue;
    }
    summaries_in_a_row = 0;
    // Too little for the loader, or for the C++ runtime's own start before
    // the program's first line: nothing of the program ran.
    if (run.exit_status == 127 && run.output.empty()) continue;
    if (run.signal == SIGABRT && run.output.empty() &&
        run.errors == "terminate called without an active exception\n")
      continue;
    if (run.signal != 0 && run.output.empty() && run.errors.empty() &&
        LoaderDiesUnder(board, "ulimit -v " + std::to_string(kilobytes)))
      continue;
    ASSERT_EQ(run.signal, 0) << run.output << run.errors;
    ASSERT_EQ(run.exit_status, 1) << run.output << run.errors;
    if (run.output.empty()) {
      // Before the screen exists: one line on standard error.
      EXPECT_EQ(run.errors, "quorv200: not enough memory to start\n");
      continue;
    }
    EXPECT_TRUE(std::regex_search(run.output, error_seven)) << run.output << run.errors;
    ++error_screens;
  }
  EXPECT_EQ(summaries_in_a_row, 8) << "the run never got enough memory";
  EXPECT_GT(error_screens, 0) << "no limit made an allocation fail inside the run";
}

}  // namespace
}  // namespace quorvell::testing
