#include "listing/window_index.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvell {
namespace {

TEST(WindowIndex, ForgetsEverythingOnClearAcrossGenerationWrapAround) {
  const std::string old_text = "OLD.ZIP      ";
  const std::string new_text = "NEW.ZIP      ";
  WindowIndex index;
  // More clears than a generation can count, each time with the old window
  // present just before, so a slot left from an earlier generation would show.
  for (int round = 0; round < 70000; ++round) {
    index.Insert(old_text, 0);
    index.Clear();
    ASSERT_FALSE(index.Contains(old_text, old_text)) << "round " << round;
  }
  index.Insert(new_text, 0);
  EXPECT_TRUE(index.Contains(new_text, new_text));
  EXPECT_FALSE(index.Contains(new_text, old_text));
}

TEST(WindowIndex, EveryWindowIsFoundAmongManyEqualOnes) {
  // Thousands of windows, many of them equal: every one is found, and an
  // absent one is not, with the table far from full.
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "F" + std::to_string(i % 700 + 1000) + ".ZIP     ";
  WindowIndex index;
  for (std::size_t at = 0; at + WindowIndex::kWindow <= text.size(); ++at) index.Insert(text, at);
  for (std::size_t at = 0; at + WindowIndex::kWindow <= text.size(); at += 7)
    EXPECT_TRUE(index.Contains(text, std::string_view(text).substr(at, WindowIndex::kWindow)));
  EXPECT_FALSE(index.Contains(text, "F9999.ZIP    "));
}

}  // namespace
}  // namespace quorvell
