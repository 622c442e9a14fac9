/*
 * Runs real programs through HostCommandInterpreter and checks what can be seen from outside: the
 * files they write, the lines reported, the errors raised and whether their processes are gone.
 * The fixture lays out a temporary drive C, Script adds a program to it and Make builds the
 * interpreter, so a test fills in settings_ before calling Make. Where a leftover process matters,
 * the script writes its id to a file, PidIn reads it and DiesSoon watches it in /proc.
 */
#include "platform/posix/process/host_interpreter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/failure.h"
#include "support/board.h"
#include "support/error_of.h"
#include "support/emulation.h"
#include "support/fixed_environment.h"

namespace quorvell {
namespace {

using testing::FixedEnvironment;
using testing::LookupOf;
using testing::MakeFolders;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Gives an empty text for a missing file, so that Alive can ask about a process whose /proc entry
// is already gone.
std::string ReadFileOrEmpty(const std::string& path) {
  return std::filesystem::exists(path) ? ReadFile(path) : std::string();
}


// Drive C is <tmp>/c; C:\TOOLS\ARGS.SH writes its arguments, one a line, to
// ARGS.TXT beside it, after a short pause (so that not waiting shows).
class Interpreter : public ::testing::Test {
 protected:
  Interpreter()
      : c_(dir_.path() + "/c"),
        names_(LookupOf({{"QUORVELL_DRIVE_C", c_}}), dir_.path()) {
    MakeFolders(c_ + "/tools");
    // The script finds its own folder by cutting the last part off $0, which works because the
    // kernel hands the shell the full path the script was started by.
    WriteFile(c_ + "/tools/args.sh",
              "#!/bin/sh\n"
              "sleep 0.2\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/ARGS.TXT\"\n");
    std::filesystem::permissions(c_ + "/tools/args.sh", std::filesystem::perms::owner_all);
  }

  // An executable script in C:\TOOLS; returns its host path.
  std::string Script(const std::string& name, const std::string& body) {
    std::string path = c_ + "/tools/" + name;
    WriteFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }

  // The order matters: c_ is built from dir_, and names_ from both.
  TempDir dir_;
  std::string c_;
  DosNames names_;
  std::map<std::string, std::string> settings_;
  RecordedDiagnostics diagnostics_;

  // An interpreter with the settings as they are now.
  HostCommandInterpreter& Make() {
    // Each call replaces both objects, so a reference from an earlier call is no longer valid and
    // a bound already read is forgotten.
    environment_ = std::make_unique<FixedEnvironment>(settings_);
    made_ = std::make_unique<HostCommandInterpreter>(names_, *environment_, diagnostics_);
    return *made_;
  }

 private:
  // Declared before made_, which keeps a reference to it and so has to be destroyed first.
  std::unique_ptr<FixedEnvironment> environment_;
  std::unique_ptr<HostCommandInterpreter> made_;
};

TEST_F(Interpreter, RunsTheProgramDirectlyWithTheTailSplitAtBlanksAndWaits) {
  // On the disk the names are tools and args.sh in small letters, so this also checks that the
  // lookup ignores case.
  Make().Run("C:\\TOOLS\\ARGS.SH", "/C dir C:\\FILES\\GAMES  > ~~~~~~~~.~~~");
  // No shell in between: ">" arrives as an argument; repeated blanks split once.
  EXPECT_EQ(ReadFile(c_ + "/tools/ARGS.TXT"), "/C\ndir\nC:\\FILES\\GAMES\n>\n~~~~~~~~.~~~\n");
}

TEST_F(Interpreter, AHostPathNamesTheProgramToo) {
  Make().Run(c_ + "/tools/args.sh", "/C dir");
  EXPECT_EQ(ReadFile(c_ + "/tools/ARGS.TXT"), "/C\ndir\n");
}

TEST_F(Interpreter, ProgramsThatCannotStartGiveTheProgramsErrors) {
  SKIP_UNDER_EMULATION_FOR_SPAWN_ERRORS();
  WriteFile(c_ + "/tools/plain.txt", "not a program\n");
  WriteFile(c_ + "/tools/noformat", "\x7f" "ELF garbage");
  std::filesystem::permissions(c_ + "/tools/noformat", std::filesystem::perms::owner_all);
  // ARGS.SH\COMMAND.COM has a file where a folder is needed. C:\TOOLS is a folder and PLAIN.TXT is
  // not executable, so both are refused with EACCES. NOFORMAT may be executed but has no usable
  // format, and its ENOEXEC falls to the default case, error 51.
  struct Case {
    const char* program;
    int error;
  } cases[] = {
      {"C:\\TOOLS\\MISSING.COM", kFileNotFound},
      {"C:\\NOPE\\COMMAND.COM", kPathNotFound},
      {"C:\\TOOLS\\ARGS.SH\\COMMAND.COM", kPathNotFound},
      {"Q:\\COMMAND.COM", kFileNotFound},
      {"C:\\TOOLS", kPathFileAccessError},
      {"C:\\TOOLS\\PLAIN.TXT", kPathFileAccessError},
      {"C:\\TOOLS\\NOFORMAT", kOtherDeviceFailure},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { Make().Run(c.program, "/C dir"); }), c.error) << c.program;
}

// Whether a process is there and not merely waiting to be reaped.
bool Alive(pid_t pid) {
  // The state letter stands two places after the parenthesis that closes the command name: in
  // "4242 (sleep) S 1" that one is at 11 and the S at 13. The search runs from the end because the
  // name may hold parentheses itself. Z is a process that has ended but is not yet reaped.
  std::string stat = ReadFileOrEmpty("/proc/" + std::to_string(pid) + "/stat");
  auto close_paren = stat.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < stat.size() &&
         stat[close_paren + 2] != 'Z';
}

// SIGKILL takes effect soon after kill() returns, not at once.
bool DiesSoon(pid_t pid) {
  // 200 looks 10 ms apart give it about two seconds.
  for (int tries = 0; tries < 200; ++tries) {
    if (!Alive(pid)) return true;
    usleep(10'000);
  }
  return false;
}

pid_t PidIn(const std::string& path) {
  // The 0 for a missing or empty file has to be ruled out before DiesSoon is asked, since there is
  // no /proc/0 and it would count as dead at once.
  std::string text = ReadFileOrEmpty(path);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

TEST_F(Interpreter, WhatItPrintsBecomesDiagnosticLinesAndItsInputIsEmpty) {
  std::string program = Script("talk.sh",
                               "cat\n"  // ends at once: its input is /dev/null
                               "echo 'File creation error'\n"
                               "printf 'to errors\\r\\n' >&2\n"
                               "printf 'no line end'\n");
  Make().Run(program, "/C dir");
  // Both streams share one pipe, so their lines arrive in the order written. The carriage return
  // goes with the line end, and the unfinished last line is reported too.
  EXPECT_EQ(diagnostics_.lines,
            (std::vector<std::string>{"File creation error", "to errors", "no line end"}));
}

TEST_F(Interpreter, RunsInAProcessGroupOfItsOwn) {
  // Field 5 of the stat line is the process group. Counting fields by blanks works because the
  // command name, group.sh, has none.
  std::string program = Script("group.sh", "cut -d' ' -f5 /proc/$$/stat > \"${0%/*}/PGRP\"\n"
                                           "echo $$ > \"${0%/*}/PID\"\n");
  Make().Run(program, "/C dir");
  pid_t group = PidIn(c_ + "/tools/PGRP");
  EXPECT_EQ(group, PidIn(c_ + "/tools/PID")) << "it leads a group of its own";
  EXPECT_NE(group, getpgrp());
}

TEST_F(Interpreter, IsKilledWithEverythingItStartedAfterItsBound) {
  settings_["QUORVELL_INTERPRETER_SECONDS"] = "1";
  // The shell waits for its background sleep and so runs past the bound of one second. The sleep
  // shows whether the kill reaches the whole group and not just the shell.
  std::string program =
      Script("hang.sh", "sleep 60 & echo $! > \"${0%/*}/SLEEPER\"\nwait\n");
  auto start = std::chrono::steady_clock::now();
  std::optional<Failure> killed;
  // Caught here because the test needs the reason and the run_wide mark besides the number.
  try {
    Make().Run(program, "/C dir");
  } catch (const Failure& failure) {
    killed = failure;
  }
  ASSERT_TRUE(killed);
  EXPECT_EQ(killed->number(), kOtherDeviceFailure);
  // Well under the 60 seconds of the sleep, so a call that waited for it would fail here, with
  // room left for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  pid_t sleeper = PidIn(c_ + "/tools/SLEEPER");
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(DiesSoon(sleeper));
  // Said once, on the failure's line: no area can go on without it.
  EXPECT_TRUE(diagnostics_.lines.empty());
  EXPECT_EQ(killed->reason(),
            "it was still running after 1 seconds (QUORVELL_INTERPRETER_SECONDS) and was killed");
  EXPECT_TRUE(killed->run_wide());
}

// Counts the lines, keeping none: a flood would fill the memory.
class CountedDiagnostics : public Diagnostics {
 public:
  void Report(std::string_view) override { ++lines; }
  long lines = 0;
};

TEST_F(Interpreter, ItsBoundHoldsHoweverOftenItPrints) {
  // Rounds of the wait shorter than a millisecond once counted as nothing.
  FixedEnvironment environment(std::map<std::string, std::string>{{"QUORVELL_INTERPRETER_SECONDS", "1"}});
  struct Case {
    const char* name;
    const char* pause_us;
  } cases[] = {{"a line every 0.1 ms", "100"}, {"lines without pause", "0"}};
  for (const Case& c : cases) {
    CountedDiagnostics counted;
    // Not from Make, whose interpreters report to diagnostics_, which keeps every line.
    HostCommandInterpreter interpreter(names_, environment, counted);
    auto start = std::chrono::steady_clock::now();
    // It would print for 20 seconds if left alone.
    EXPECT_EQ(ErrorOf([&] {
                interpreter.Run(testing::BuildBinary("quorvell_paced_lines"),
                                std::string(c.pause_us) + " 20");
              }),
              kOtherDeviceFailure)
        << c.name;
    auto took = std::chrono::steady_clock::now() - start;
    // The lower limit catches time counted twice, the upper one time not counted.
    EXPECT_GE(took, std::chrono::milliseconds(1000)) << c.name;
    EXPECT_LT(took, std::chrono::seconds(5)) << c.name;
    // A line every 0.1 ms makes at most about 10,000 in the second allowed; more than 1000 shows
    // that the output really came in quick succession.
    EXPECT_GT(counted.lines, 1000) << c.name;
  }
}

TEST_F(Interpreter, WhatItLeavesRunningIsKilledWhenItEnds) {
  // The leftover holds the output pipe open: the wait must not hang on it.
  std::string program =
      Script("leave.sh", "sleep 60 & echo $! > \"${0%/*}/SLEEPER\"\nexit 0\n");
  auto start = std::chrono::steady_clock::now();
  // Killing the leftover is no failure of the run, so no error is expected.
  EXPECT_EQ(ErrorOf([&] { Make().Run(program, "/C dir"); }), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  pid_t sleeper = PidIn(c_ + "/tools/SLEEPER");
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(DiesSoon(sleeper));
}

TEST_F(Interpreter, AnUnusableBoundIsSaidOnceAndTheDefaultHolds) {
  settings_["QUORVELL_INTERPRETER_SECONDS"] = "soon";
  std::string program = Script("quick.sh", "exit 0\n");
  // Both runs must use this one interpreter: a second Make would read the setting afresh and
  // complain again.
  HostCommandInterpreter& interpreter = Make();
  interpreter.Run(program, "/C dir");
  interpreter.Run(program, "/C dir");
  ASSERT_EQ(diagnostics_.lines.size(), 1u);
  EXPECT_NE(diagnostics_.lines[0].find("\"soon\""), std::string::npos);
}

TEST(InterpreterErrors, SpawnErrorsMapToTheProgramsNumbers) {
  // The errors are written as plain numbers, so that a changed constant fails here. The last three
  // reach the default case.
  struct Case {
    int spawn_error, number;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {ENAMETOOLONG, 76}, {ELOOP, 76}, {EACCES, 75},
      {EPERM, 75},  {ENOMEM, 7},   {E2BIG, 7},         {EAGAIN, 7}, {ENOEXEC, 51},
      {EIO, 51},    {ETXTBSY, 51},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorNumberForSpawnError(c.spawn_error), c.number) << "errno " << c.spawn_error;
}

}  // namespace
}  // namespace quorvell
