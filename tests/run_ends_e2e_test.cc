// How a run ends when its interpreter or its standard output misbehaves: an
// interpreter that never finishes, a signal while it runs, a final screen
// text with nowhere to go, a file-size limit. The real binaries, a real board.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Live members (not zombies) of a process group.
std::vector<pid_t> MembersOfGroup(pid_t group) {
  std::vector<pid_t> members;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat;
    try {
      stat = ReadFile(entry.path() / "stat");
    } catch (...) {
      continue;  // gone meanwhile
    }
    auto close_paren = stat.rfind(')');
    if (close_paren == std::string::npos || close_paren + 2 >= stat.size()) continue;
    char state = stat[close_paren + 2];
    // After ")": state, parent, group.
    int parent = 0, pgrp = 0;
    if (std::sscanf(stat.c_str() + close_paren + 2, "%*c %d %d", &parent, &pgrp) != 2) continue;
    if (pgrp == group && state != 'Z') members.push_back(std::stoi(name));
  }
  return members;
}

// No live member of the group, waiting a little for SIGKILL to take effect.
bool GroupGoneSoon(pid_t group) {
  for (int tries = 0; tries < 300; ++tries) {
    if (MembersOfGroup(group).empty()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

pid_t PidIn(const std::string& path) {
  if (!FileExists(path)) return 0;
  std::string text = ReadFile(path);
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

// Area 0 on C:\FILES with an empty FILES.BBS and one new file, and an
// interpreter that notes its pid, starts a sleeper in its group and waits.
class HangingInterpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    board_.SetAreaPath(0, "C:\\FILES");
    board_.PutFile("FILES/FILES.BBS", "");
    board_.PutFile("FILES/NEW.ZIP");
    pid_file_ = board_.root() + "/interpreter.pid";
    interpreter_ = board_.root() + "/hang";
    WriteFile(interpreter_, "#!/bin/sh\necho $$ > '" + pid_file_ +
                                ".new'\nmv '" + pid_file_ + ".new' '" + pid_file_ +
                                "'\necho starting the listing\nsleep 60 &\nwait\n");
    chmod(interpreter_.c_str(), 0755);
  }

  Board board_;
  std::string pid_file_;
  std::string interpreter_;
};

TEST_F(HangingInterpreter, IsKilledAtItsBoundAndTheRunEndsOnError51) {
  RunOptions options;
  options.environment["COMSPEC"] = interpreter_;
  options.environment["QUORVELL_INTERPRETER_SECONDS"] = "1";
  RunResult result = board_.RunQuorv({"/B"}, options);

  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.output.find(ErrorNumberLine(51, "CREATE NEWFILE.~~~")), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("starting the listing"), std::string::npos)
      << "the interpreter's words belong on standard error";
  EXPECT_NE(result.errors.find("quorv200: starting the listing\n"), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("killed"), std::string::npos) << result.errors;
  pid_t group = PidIn(pid_file_);
  ASSERT_GT(group, 0);
  EXPECT_TRUE(GroupGoneSoon(group)) << "the interpreter or its sleeper is still running";
  EXPECT_EQ(ReadFile(board_.drive_c() + "/FILES/FILES.BBS"), "");
}

// quorv200 /B with the interpreter `comspec`, started in the background.
pid_t StartRun(const Board& board, const std::string& comspec, RunOptions options = {}) {
  options.environment["COMSPEC"] = comspec;
  return board.StartQuorv({"/B"}, options);
}

TEST_F(HangingInterpreter, GoesWithTheRunThatASignalEnds) {
  // Every signal whose default ends a process, SIGKILL too, which no handler
  // sees: the watcher ends the group then.
  for (int signal_number :
       {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGRTMIN + 2, SIGKILL}) {
    fs::remove(pid_file_);
    pid_t run = StartRun(board_, interpreter_);
    ASSERT_GT(run, 0);
    pid_t group = 0;
    for (int tries = 0; tries < 1000 && group == 0; ++tries) {
      std::this_thread::sleep_for(10ms);
      group = PidIn(pid_file_);
    }
    ASSERT_GT(group, 0) << "the interpreter never started";
    kill(run, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "the run ends as the signal ends it (signal " << signal_number << ")";
    EXPECT_TRUE(GroupGoneSoon(group)) << "signal " << signal_number << " left the interpreter";
  }
}

// Stopped for longer than the bound while its interpreter works, then
// continued: the time stopped does not count, and the run does its work.
TEST(InterpreterBound, DoesNotCountTheTimeTheRunIsStopped) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  board.PutFile("FILES/NEW.ZIP");
  std::string started = board.root() + "/started";
  std::string interpreter = board.root() + "/slow";
  WriteFile(interpreter, "#!/bin/sh\n: > '" + started + "'\nsleep 5\nexec '" +
                             InstalledBinary("doscmd") + "' \"$@\"\n");
  chmod(interpreter.c_str(), 0755);
  RunOptions options;
  options.environment["QUORVELL_INTERPRETER_SECONDS"] = "4";
  pid_t run = StartRun(board, interpreter, options);
  ASSERT_GT(run, 0);
  for (int tries = 0; tries < 1000 && !FileExists(started); ++tries)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(FileExists(started)) << "the interpreter never started";
  // SIGSTOP: a run without a terminal is in an orphaned group, where the
  // kernel drops SIGTSTP.
  kill(run, SIGSTOP);
  std::this_thread::sleep_for(4500ms);
  kill(run, SIGCONT);
  int status = 0;
  ASSERT_EQ(waitpid(run, &status, 0), run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"),
            NameKey("NEW.ZIP") + std::string(kBatchDescription) + "\r\n");
}

// Runs `command` with sh in the system folder, quorv200 being "$Q".
RunResult Shell(const Board& board, const std::string& command) {
  RunOptions options;
  options.working_directory = board.system_dir();
  options.environment["QUORVELL_DRIVE_C"] = board.drive_c();
  options.environment["Q"] = InstalledBinary("quorv200");
  options.unset.push_back("COMSPEC");
  return Run("/bin/sh", {"-c", command}, options);
}

TEST(FinalScreen, ThatCannotBeWrittenWholeEndsTheRunWithStatus1) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  board.PutFile("FILES/NEW.ZIP");
  struct Case {
    const char* what;
    const char* command;
  } cases[] = {
      {"help to a full disk", "\"$Q\" /H >/dev/full; echo $? >&2"},
      {"summary to a full disk", "\"$Q\" /B >/dev/full; echo $? >&2"},
      // The reader is gone before the run writes: a closed pipe.
      {"help to a closed pipe", "{ sleep 0.3; \"$Q\" /H; echo $? >&2; } | true"},
  };
  for (const Case& c : cases) {
    RunResult result = Shell(board, c.command);
    EXPECT_EQ(result.errors, "1\n") << c.what;
  }
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"),
            NameKey("NEW.ZIP") + std::string(kBatchDescription) + "\r\n")
      << "the work itself was done";
}

TEST(FileSizeLimit, IsADiskFullAndLeavesOnlyWholeLines) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  constexpr int kLimit = 4096;
  // Room for two batch lines (45 bytes each) under the limit, not three.
  std::string before(kLimit - 100, '-');
  before.replace(before.size() - 2, 2, "\r\n");
  board.PutFile("FILES/FILES.BBS", before);
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP"}) board.PutFile(std::string("FILES/") + name);

  RunResult result =
      Shell(board, "prlimit --fsize=" + std::to_string(kLimit) + " \"$Q\" /B; echo $? >&2");
  EXPECT_EQ(result.errors,
            "quorv200: area 0: C:\\FILES\\FILES.BBS: error 61 during the PRINT DESCRIPT (BATCH) "
            "routine: the write did not complete (a full disk, or a limit on the file's size)\n1\n")
      << "not killed by SIGXFSZ";
  EXPECT_NE(result.output.find(ErrorNumberLine(61, "PRINT DESCRIPT (BATCH)")), std::string::npos)
      << result.output;
  std::string after = ReadFile(board.drive_c() + "/FILES/FILES.BBS");
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(before, after, &gained));
  EXPECT_EQ(gained, (std::vector<std::string>{NameKey("A.ZIP"), NameKey("B.ZIP")}));
}

}  // namespace
}  // namespace quorvell::testing
