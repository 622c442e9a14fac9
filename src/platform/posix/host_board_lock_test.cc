/*
 * Exercises the board lock against real flock calls on a fresh temporary folder for each test.
 * Rival holders live in the same process: flock ties a lock to the open file description, so two
 * separate opens of one folder shut each other out as two processes would.
 */
#include "platform/posix/host_board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorvell {
namespace {

class HostBoardLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the folder's name is known only after the
    // call.
    std::string pattern = std::filesystem::temp_directory_path() / "quorvell-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(HostBoardLockTest, OneHolderAtATimeAndNothingLeftInTheFolder) {
  {
    HostBoardLock first(folder_.c_str());
    HostBoardLock second(folder_.c_str());
    EXPECT_EQ(first.TakeExclusive().outcome, LockOutcome::kTaken);
    EXPECT_EQ(second.TakeExclusive().outcome, LockOutcome::kHeldElsewhere);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
  }
  // Both earlier locks are destroyed by now, and closing the holder's descriptor gave up its lock.
  HostBoardLock after(folder_.c_str());
  EXPECT_EQ(after.TakeExclusive().outcome, LockOutcome::kTaken)
      << "the lock goes with its holder";
}

TEST_F(HostBoardLockTest, AnotherProcessHoldingTheFolderIsSeen) {
  int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  HostBoardLock lock(folder_.c_str());
  EXPECT_EQ(lock.TakeExclusive().outcome, LockOutcome::kHeldElsewhere);
  close(fd);
  // After kHeldElsewhere the lock keeps its descriptor, so this call only repeats the flock.
  EXPECT_EQ(lock.TakeExclusive().outcome, LockOutcome::kTaken) << "asking again works";
}

TEST_F(HostBoardLockTest, AFolderThatCannotBeOpenedIsARefusalWithAReason) {
  HostBoardLock lock((folder_ + "/missing").c_str());
  LockAttempt attempt = lock.TakeExclusive();
  EXPECT_EQ(attempt.outcome, LockOutcome::kRefused);
  EXPECT_FALSE(attempt.reason.empty());
}

}  // namespace
}  // namespace quorvell
