/*
 * Runs LockWaitFrom over unset, empty, whole-number and malformed settings, checking the seconds
 * it yields and whether it adds a complaint.
 */
#include "platform/lock_wait.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(LockWait, IsThirtySecondsOrTheWholeNumberOfTheSetting) {
  struct Case {
    std::optional<std::string> setting;
    long seconds;
    // False for an unset or empty setting, although it too gives 30 seconds: a complaint comes
    // only with text that was refused.
    bool complaint;
  } cases[] = {
      {std::nullopt, 30, false}, {"", 30, false},       {"0", 0, false},
      {"5", 5, false},           {"1000000", 1000000, false},
      {"1000001", 30, true},     {"-1", 30, true},      {"2.5", 30, true},
      {" 5", 30, true},          {"soon", 30, true},    {"99999999999999999999", 30, true},
  };
  for (const Case& c : cases) {
    LockWait wait = LockWaitFrom(c.setting);
    EXPECT_EQ(wait.seconds.count(), c.seconds) << c.setting.value_or("(unset)");
    EXPECT_EQ(wait.complaint.has_value(), c.complaint) << c.setting.value_or("(unset)");
  }
  // Compared whole, so the quoted setting, the range and the fallback in the message are all held
  // to this wording.
  EXPECT_EQ(LockWaitFrom(std::string("soon")).complaint,
            "QUORVELL_LOCK_SECONDS=\"soon\" is not a whole number of seconds from 0 to 1000000; a "
            "run waits 30 seconds for another program's lock on a FILES.BBS");
}

}  // namespace
}  // namespace quorvell
