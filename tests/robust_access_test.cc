// A FILES.BBS that can be read but not written: the run ends with error 75
// under "OPEN FILES.BBS #2", that file unchanged, the areas before it kept.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// Runs the program on a board of three areas where one FILES.BBS cannot be opened for appending,
// and checks that the refused file is unchanged and the area finished before it is kept. One test
// gets the refusal from file permissions, the others from a plan given to the fault-injecting
// build. TwoAreaBoard holds the layout and the checks they share.
constexpr const char* kAppendStage = "OPEN FILES.BBS #2";

// Area 1 takes new lines; area 2 holds new files and a FILES.BBS that must
// not change; area 3 is never reached.
struct TwoAreaBoard {
  Board board;
  std::string open_listing, locked_listing, later_listing;
  const std::string locked_content = NameKey("OLD.ZIP") + "Listed before\r\n";

  TwoAreaBoard() {
    board.SetAreaPath(1, "C:\\OPEN");
    board.PutFile("OPEN/A.ZIP");
    board.PutFile("OPEN/B.ZIP");
    board.PutFile("OPEN/FILES.BBS", "");
    board.SetAreaPath(2, "C:\\LOCKED");
    board.PutFile("LOCKED/OLD.ZIP");
    // NEW.ZIP gives the run a reason to open the locked file: OLD.ZIP is listed already and would
    // add nothing.
    board.PutFile("LOCKED/NEW.ZIP");
    board.PutFile("LOCKED/FILES.BBS", locked_content);
    board.SetAreaPath(3, "C:\\LATER");
    board.PutFile("LATER/L.ZIP");
    board.PutFile("LATER/FILES.BBS", "");
    open_listing = board.drive_c() + "/OPEN/FILES.BBS";
    locked_listing = board.drive_c() + "/LOCKED/FILES.BBS";
    later_listing = board.drive_c() + "/LATER/FILES.BBS";
  }

  void ExpectEndedOnAccessError(const RunResult& run, int error = 75) {
    EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
    EXPECT_NE(run.output.find(ErrorNumberLine(error, kAppendStage)), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(locked_listing), locked_content);
    // L.ZIP waits unlisted in area 3, so an empty listing there shows that the run stopped
    // earlier.
    EXPECT_EQ(ReadFile(later_listing), "");
  }

  void ExpectFirstAreaDone() {
    std::vector<std::string> gained;
    EXPECT_TRUE(GainedWholeBatchLines("", ReadFile(open_listing), &gained));
    EXPECT_EQ(gained, (std::vector<std::string>{NameKey("A.ZIP"), NameKey("B.ZIP")}));
  }
};

TEST(AccessDenied, ReadOnlyFilesBbsForAnOrdinaryUser) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the program as another user";
  std::string setpriv = OnPath("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv is not installed";
  TwoAreaBoard t;
  namespace fs = std::filesystem;
  std::string bin = CopyBinariesInto(t.board);
  // This takes the execute bit from the copied programs too, so they get it back below. The loop
  // does not visit the root folder itself.
  for (auto& entry : fs::recursive_directory_iterator(t.board.root()))
    chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
  chmod(t.board.root().c_str(), 0755);
  chmod((bin + "/quorv200").c_str(), 0755);
  chmod((bin + "/doscmd").c_str(), 0755);
  // The other user writes the temporary listing in the system folder and
  // may append to the first area's listing, not to the second one's.
  chmod(t.board.system_dir().c_str(), 0777);
  ASSERT_EQ(chown(t.open_listing.c_str(), kNobody, kNobody), 0);
  // Writable as well: if area 3 refused writing too, its empty listing would not show that the run
  // never reached it.
  ASSERT_EQ(chown(t.later_listing.c_str(), kNobody, kNobody), 0);
  chmod(t.locked_listing.c_str(), 0444);

  RunOptions options;
  options.working_directory = t.board.system_dir();
  options.environment["QUORVELL_DRIVE_C"] = t.board.drive_c();
  options.unset.push_back("COMSPEC");
  // Finds out whether the other user can start the program here at all; if not, the test is
  // skipped.
  RunResult reachable = testing::Run(setpriv, AsNobody({bin + "/quorv200", "/H"}), options);
  if (reachable.exit_status != 0)
    GTEST_SKIP() << "the other user cannot run the program from " << t.board.root() << ": "
                 << reachable.errors;

  RunResult run = testing::Run(setpriv, AsNobody({bin + "/quorv200", "/B"}), options);

  t.ExpectEndedOnAccessError(run);
  t.ExpectFirstAreaDone();
}

// The 2 in a plan picks the second open for appending. Area 1 makes the first, so the refusal
// meets area 2. The error follows the cause: 75 for denied access, 70 for a read-only file system.
TEST(AccessDenied, FaultBuildRefusesTheOpenForAppending) {
  struct Case {
    const char* plan;
    int error;
  } cases[] = {
      {"append-open:2:access", 75},
      {"append-open:2:erofs", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    TwoAreaBoard t;
    t.ExpectEndedOnAccessError(RunFaultBuild(t.board, {"/B"}, c.plan), c.error);
    t.ExpectFirstAreaDone();
  }
}

TEST(AccessDenied, FaultBuildRefusesTheFirstOpen) {
  TwoAreaBoard t;
  // Without a number the plan refuses the first open already, so area 1 gains nothing.
  RunResult run = RunFaultBuild(t.board, {"/B"}, "append-open:access");
  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find(ErrorNumberLine(75, kAppendStage)), std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFile(t.open_listing), "");
  EXPECT_EQ(ReadFile(t.locked_listing), t.locked_content);
}

}  // namespace
}  // namespace quorvell::testing
