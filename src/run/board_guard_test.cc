/*
 * Runs GuardBoard against a lock that gives a scripted answer and a recorder of the reported
 * lines. Between them the tests cover which command tails ask for the lock at all, and what each
 * of the three outcomes does to the returned status and to the diagnostics.
 */
#include "run/board_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/board_lock.h"
#include "platform/diagnostics.h"

namespace quorvell {
namespace {

// Gives the same answer at each call and counts the calls, so a test can tell a lock that was
// never asked for from one that was.
class FakeBoardLock : public BoardLock {
 public:
  explicit FakeBoardLock(LockAttempt answer) : answer_(std::move(answer)) {}
  LockAttempt TakeExclusive() override {
    ++attempts;
    return answer_;
  }
  int attempts = 0;

 private:
  LockAttempt answer_;
};

TEST(GuardBoard, OnlyTheSweepSwitchesAskForTheLock) {
  struct Case {
    const char* tail;
    bool locks;
  };
  // The switches count in either case, and /B together with /M is no mode at all, so it takes no
  // lock.
  for (Case c : {Case{"/B", true}, Case{"/m", true}, Case{"/H", false}, Case{"", false},
                 Case{"/B /M", false}, Case{"/X", false}}) {
    // A held lock is the telling answer here: if it is asked for, both a status and a line must
    // appear, and if not, neither.
    FakeBoardLock lock({LockOutcome::kHeldElsewhere, {}});
    RecordedDiagnostics diagnostics;
    std::optional<int> status = GuardBoard(c.tail, lock, "/srv/bbs", diagnostics);
    EXPECT_EQ(lock.attempts, c.locks ? 1 : 0) << c.tail;
    EXPECT_EQ(status.has_value(), c.locks) << c.tail;
    EXPECT_EQ(diagnostics.lines.size(), c.locks ? 1u : 0u) << c.tail;
  }
}

TEST(GuardBoard, AHeldBoardStopsTheRunWithOneLineNamingTheFolder) {
  FakeBoardLock lock({LockOutcome::kHeldElsewhere, {}});
  RecordedDiagnostics diagnostics;
  // Written as a number, so that a change to the constant that schedulers rely on shows up here.
  EXPECT_EQ(GuardBoard("/B", lock, "/srv/bbs", diagnostics), 75);
  ASSERT_EQ(diagnostics.lines.size(), 1u);
  EXPECT_NE(diagnostics.lines[0].find("/srv/bbs"), std::string::npos);
  EXPECT_NE(diagnostics.lines[0].find("another run holds"), std::string::npos);
}

TEST(GuardBoard, ARefusedLockLetsTheRunGoOnAndSaysWhy) {
  FakeBoardLock lock({LockOutcome::kRefused, "Operation not supported"});
  RecordedDiagnostics diagnostics;
  EXPECT_EQ(GuardBoard("/M", lock, "/net/bbs", diagnostics), std::nullopt);
  ASSERT_EQ(diagnostics.lines.size(), 1u);
  EXPECT_NE(diagnostics.lines[0].find("/net/bbs"), std::string::npos);
  EXPECT_NE(diagnostics.lines[0].find("Operation not supported"), std::string::npos);
}

TEST(GuardBoard, ATakenLockSaysNothing) {
  FakeBoardLock lock({LockOutcome::kTaken, {}});
  RecordedDiagnostics diagnostics;
  EXPECT_EQ(GuardBoard("/b", lock, "/srv/bbs", diagnostics), std::nullopt);
  EXPECT_TRUE(diagnostics.lines.empty());
}

}  // namespace
}  // namespace quorvell
