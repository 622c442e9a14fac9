// A FILES.BBS that other programs write while a run appends to it: one that
// replaces it (renames a new file over it, as an editor or the board saves
// it), and one that locks it (another run on the same area from another
// system folder, a board that maps DOS locks to the host's).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAppendStage = "OPEN FILES.BBS #2";

const std::string kReplacedLine =
    "area 1: C:\\SHARED\\FILES.BBS: error 75 during the OPEN FILES.BBS #2 routine: replaced "
    "during the run by another program: run again: the next run adds this area's new files to "
    "the listing now in its place";

std::string FileName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "F%05d.ZIP", index);
  return name;
}

// Area 1 in C:\SHARED with `count` new files and a FILES.BBS holding one old
// line and ending in an end-of-file mark, which the first append cuts away.
struct SharedArea {
  explicit SharedArea(int count) : count(count) {
    board.SetAreaPath(1, "C:\\SHARED");
    for (int i = 0; i < count; ++i) board.PutFile("SHARED/" + FileName(i));
    board.PutFile("SHARED/OLD.ZIP");
    listing = board.drive_c() + "/SHARED/FILES.BBS";
    WriteFile(listing, before);
  }

  std::string OtherSystemFolder() const {
    std::string folder = board.root() + "/bbs2";
    MakeFolders(folder);
    WriteFile(folder + "/" + ConfigFileName(1), ConfigRecord("C:\\SHARED"));
    return folder;
  }

  Board board;
  int count;
  std::string listing;
  const std::string before = NameKey("OLD.ZIP") + "Listed before\r\n\x1a";
};

// The number in the end line of the run log at `log`.
long NewFilesLogged(const std::string& log) {
  static const std::regex end(R"(end: \d+ areas searched, (\d+) new files found)");
  std::smatch match;
  std::string text = ReadFile(log);
  if (!std::regex_search(text, match, end)) return -1;
  return std::stol(match[1]);
}

// Another program renames a new FILES.BBS over the one the run appends to,
// at the run's 1,000th line: the lines after it went to a file no one reads.
TEST(SharedListing, ReplacedDuringTheAreaFailsItAndItsLinesAreNotCounted) {
  SharedArea area(2000);
  std::string log = area.board.root() + "/quorvell.log";
  RunOptions options;
  options.environment["QUORVELL_LOG"] = log;

  RunResult run = RunFaultBuild(area.board, {"/B"}, "append-write:1000:replace:" + area.listing,
                                options);

  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find(ErrorNumberLine(75, kAppendStage)), std::string::npos) << run.output;
  EXPECT_EQ(run.errors, "quorv200: " + kReplacedLine + "\n");
  EXPECT_EQ(NewFilesLogged(log), 0) << ReadFile(log);
  // The file at the name: what stood there at the 1,000th line, whole, and
  // nothing the run wrote after it.
  std::vector<std::string> gained;
  std::string after = ReadFile(area.listing);
  EXPECT_TRUE(GainedWholeBatchLines(area.before.substr(0, area.before.size() - 1), after, &gained));
  EXPECT_EQ(gained.size(), 999u);
}

// A writer that saves FILES.BBS again and again, as an editor would, while
// runs append 3,000 lines: a run either ends well or fails the area with
// error 75 and counts none of its lines. (What the file at the name holds is
// the writer's copy: taken without a lock while the run wrote, it may end
// in half a line, and one made before the run's last line and renamed over
// the file after the run's last look loses lines that no run can see.)
TEST(SharedListing, AFreeRunningWriterNeverCostsALineUnsaid) {
  constexpr int kRuns = 6;
  int failed_runs = 0;
  for (int round = 0; round < kRuns; ++round) {
    SCOPED_TRACE("run " + std::to_string(round + 1));
    SharedArea area(3000);
    std::string log = area.board.root() + "/quorvell.log";
    RunOptions options;
    options.environment["QUORVELL_LOG"] = log;
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      namespace fs = std::filesystem;
      std::string copy = area.listing + ".new";
      while (!stop.load()) {
        std::error_code ignored;
        fs::copy_file(area.listing, copy, fs::copy_options::overwrite_existing, ignored);
        fs::rename(copy, area.listing, ignored);
        std::this_thread::sleep_for(std::chrono::microseconds(500 * (round + 1)));
      }
    });
    RunResult run = area.board.RunQuorv({"/B"}, options);
    stop = true;
    writer.join();

    if (run.exit_status == 0) {
      EXPECT_EQ(NewFilesLogged(log), 3000);
    } else {
      ++failed_runs;
      EXPECT_NE(run.output.find(ErrorNumberLine(75, kAppendStage)), std::string::npos)
          << run.output;
      EXPECT_EQ(NewFilesLogged(log), 0);
    }
  }
  EXPECT_GT(failed_runs, 0) << "the writer never replaced the file during a run";
}

// With QUORVELL_AREA_ERRORS=continue the replaced area is passed over, its
// lines still not counted, and the next area gets its own.
TEST(SharedListing, AReplacedListingIsAnAreasOwnFailure) {
  SharedArea area(1500);
  area.board.SetAreaPath(2, "C:\\NEXT");
  area.board.PutFile("NEXT/FILES.BBS", "");
  area.board.PutFile("NEXT/ONE.ZIP");
  RunOptions options;
  options.environment["QUORVELL_AREA_ERRORS"] = "continue";

  RunResult run = RunFaultBuild(area.board, {"/B"}, "append-write:1000:replace:" + area.listing,
                                options);

  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find("File Areas Searched:   2\n# of New Files Found:  1\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.errors, "quorv200: " + kReplacedLine +
                            "\nquorv200: area 1 failed, and the sweep went on past it "
                            "(QUORVELL_AREA_ERRORS=continue)\n");
  EXPECT_EQ(ReadFile(area.board.drive_c() + "/NEXT/FILES.BBS"),
            NameKey("ONE.ZIP") + std::string(kBatchDescription) + "\r\n");
}

// Two runs in two system folders whose records name the same area, started
// together: the second waits for the first one's lock, reads its lines as
// keys, and adds nothing twice.
TEST(SharedListing, TwoSystemFoldersOnOneAreaListEachFileOnce) {
  constexpr int kTrials = 20;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial + 1));
    SharedArea area(300);
    RunOptions second;
    second.working_directory = area.OtherSystemFolder();
    pid_t runs[2] = {area.board.StartQuorv({"/B"}), area.board.StartQuorv({"/B"}, second)};
    for (pid_t run : runs) {
      ASSERT_GT(run, 0);
      int status = 0;
      ASSERT_EQ(waitpid(run, &status, 0), run);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::vector<std::string> gained;
    ASSERT_TRUE(GainedWholeBatchLines(area.before.substr(0, area.before.size() - 1),
                                      ReadFile(area.listing), &gained));
    EXPECT_EQ(gained.size(), 300u);
  }
}

// The lock as another program holds it: an open file description lock on
// the whole file, taken and dropped by this test.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &whole) == 0;
  }
  ~HeldLock() { Release(); }
  bool held() const { return held_; }
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool held_ = false;
};

TEST(SharedListing, ALockHeldPastTheWaitFailsTheAreaAndTouchesNothing) {
  SharedArea area(3);
  HeldLock lock(area.listing);
  ASSERT_TRUE(lock.held());
  RunOptions options;
  options.environment["QUORVELL_LOCK_SECONDS"] = "1";

  auto start = Clock::now();
  RunResult run = area.board.RunQuorv({"/B"}, options);
  auto took = Clock::now() - start;

  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find(ErrorNumberLine(75, kAppendStage)), std::string::npos) << run.output;
  EXPECT_GE(took, std::chrono::seconds(1));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(ReadFile(area.listing), area.before);
  EXPECT_EQ(run.errors,
            "quorv200: area 1: C:\\SHARED\\FILES.BBS: error 75 during the OPEN FILES.BBS #2 "
            "routine: locked by another program for more than 1 seconds: run again once that "
            "program is done with it, or set QUORVELL_LOCK_SECONDS to wait longer\n");
}

TEST(SharedListing, ALockReleasedWithinTheWaitIsWaitedFor) {
  SharedArea area(3);
  auto lock = std::make_unique<HeldLock>(area.listing);
  ASSERT_TRUE(lock->held());
  RunOptions options;
  options.environment["QUORVELL_LOCK_SECONDS"] = "20";
  pid_t run = area.board.StartQuorv({"/B"}, options);
  ASSERT_GT(run, 0);
  usleep(500'000);
  // Still waiting: nothing appended yet.
  EXPECT_EQ(ReadFile(area.listing), area.before);
  lock.reset();
  int status = 0;
  ASSERT_EQ(waitpid(run, &status, 0), run);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(area.before.substr(0, area.before.size() - 1),
                                    ReadFile(area.listing), &gained));
  EXPECT_EQ(gained.size(), 3u);
}

TEST(SharedListing, AnUnusableWaitIsSaidOnceAndThirtySecondsHold) {
  SharedArea area(1);
  // A second area, so that the setting would be met twice.
  area.board.SetAreaPath(2, "C:\\SHARED");
  RunOptions options;
  options.environment["QUORVELL_LOCK_SECONDS"] = "soon";
  RunResult run = area.board.RunQuorv({"/B"}, options);
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors,
            "quorv200: QUORVELL_LOCK_SECONDS=\"soon\" is not a whole number of seconds from 0 to "
            "1000000; a run waits 30 seconds for another program's lock on a FILES.BBS\n");
}

}  // namespace
}  // namespace quorvell::testing
