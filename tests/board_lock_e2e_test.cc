// One run at a time per board: a run that finds the system folder locked
// changes nothing and says so on standard error only, and two runs started
// together never share a listing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

namespace fs = std::filesystem;

// The system folder locked as another run would lock it, for the test's life.
class HeldBoard {
 public:
  explicit HeldBoard(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    locked_ = fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldBoard() {
    if (fd_ >= 0) close(fd_);
  }
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

std::size_t LinesIn(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(BoardLock, AHeldBoardIsLeftAloneByBothSweepModes) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "OLD.ZIP      Listed\r\n");
  board.PutFile("FILES/NEW.ZIP");
  std::map<std::string, std::string> before = TreeOf(board.root());

  HeldBoard held(board.system_dir());
  ASSERT_TRUE(held.locked());
  for (const char* mode : {"/B", "/M", "/b"}) {
    RunResult result = board.RunQuorv({mode});
    EXPECT_EQ(result.exit_status, 75) << mode;
    EXPECT_EQ(result.output, "") << mode;
    EXPECT_EQ(LinesIn(result.errors), 1u) << mode << ": " << result.errors;
    EXPECT_NE(result.errors.find(board.system_dir()), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("another run holds"), std::string::npos) << result.errors;
    EXPECT_EQ(TreeOf(board.root()), before) << mode << " changed the board";
  }

  RunResult help = board.RunQuorv({"/H"});
  EXPECT_EQ(help.exit_status, 0) << "the help screen needs no lock";
  EXPECT_NE(help.output.find("QUORV200"), std::string::npos);
}

TEST(BoardLock, ARunLeavesTheBoardFreeForTheNext) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  board.PutFile("FILES/NEW.ZIP");
  EXPECT_EQ(board.RunQuorv({"/B"}).exit_status, 0);
  HeldBoard after(board.system_dir());
  EXPECT_TRUE(after.locked()) << "the lock must go with the run";
}

// Two batch runs started together, many times: each either does the whole
// job or changes nothing, and every listing gains each of its own files once.
TEST(BoardLock, TwoRunsStartedTogetherNeverShareAListing) {
  constexpr int kAreas = 10;
  constexpr int kFiles = 40;
  constexpr int kTrials = 20;
  Board board;
  std::vector<std::vector<std::string>> keys(kAreas);
  for (int area = 0; area < kAreas; ++area) {
    std::string folder = "AREA" + std::to_string(area);
    board.SetAreaPath(area, "C:\\" + folder);
    for (int i = 0; i < kFiles; ++i) {
      std::string name = "F" + std::to_string(area) + "N" + std::to_string(i) + ".ZIP";
      board.PutFile(folder + "/" + name);
      keys[area].push_back(NameKey(name));
    }
    std::sort(keys[area].begin(), keys[area].end());
  }
  // The built interpreter, a little late, so that the runs overlap.
  std::string interpreter = board.root() + "/slow-doscmd";
  WriteFile(interpreter, "#!/bin/sh\nsleep 0.02\nexec '" + InstalledBinary("doscmd") + "' \"$@\"\n");
  chmod(interpreter.c_str(), 0755);
  RunOptions options;
  options.environment["COMSPEC"] = interpreter;

  int kept_off = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    for (int area = 0; area < kAreas; ++area)
      WriteFile(board.drive_c() + "/AREA" + std::to_string(area) + "/FILES.BBS", "");
    RunResult first, second;
    std::thread other([&] { second = board.RunQuorv({"/B"}, options); });
    first = board.RunQuorv({"/B"}, options);
    other.join();

    int worked = 0;
    for (const RunResult* result : {&first, &second}) {
      ASSERT_TRUE(result->exit_status == 0 || result->exit_status == 75)
          << "trial " << trial << ": exit " << result->exit_status << "\n"
          << result->output << result->errors;
      if (result->exit_status == 75) {
        EXPECT_EQ(result->output, "") << "trial " << trial;
        ++kept_off;
      } else {
        ++worked;
      }
    }
    EXPECT_GE(worked, 1) << "trial " << trial;
    for (int area = 0; area < kAreas; ++area) {
      std::string files_bbs =
          ReadFile(board.drive_c() + "/AREA" + std::to_string(area) + "/FILES.BBS");
      std::vector<std::string> gained;
      ASSERT_TRUE(GainedWholeBatchLines("", files_bbs, &gained))
          << "trial " << trial << ", area " << area;
      std::sort(gained.begin(), gained.end());
      ASSERT_EQ(gained, keys[area]) << "trial " << trial << ", area " << area;
    }
  }
  // Not a requirement, but a sign that the runs did overlap.
  RecordProperty("runs_kept_off", kept_off);
}

}  // namespace
}  // namespace quorvell::testing
