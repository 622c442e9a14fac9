/*
 * Checks how settings become rules and how the rules leave files out. The first test reads an
 * unset, a good and a bad environment through one diagnostics recorder. The second builds its
 * rules by hand, so it depends on no setting, and tries names first, then facts around the
 * settling limit.
 */
#include "listing/upload_rules.h"

#include <gtest/gtest.h>

#include "support/fixed_environment.h"

namespace quorvell {
namespace {

using std::chrono::seconds;
using testing::FixedEnvironment;

TEST(UploadRules, AreOffUntilSetAndABadValueIsSaidAndLeavesItsRuleOff) {
  RecordedDiagnostics diagnostics;
  UploadRules off = ReadUploadRules(FixedEnvironment(), diagnostics);
  EXPECT_TRUE(off.masks.empty());
  EXPECT_FALSE(off.skip_empty);
  EXPECT_EQ(off.settle, seconds(0));
  EXPECT_FALSE(off.LooksAtFiles());

  FixedEnvironment set;
  // A comma and a double space both separate items, and neither makes an empty one, hence three
  // masks.
  set.Set("QUORVELL_IGNORE", "*.tmp,UPLOAD?.*  FILE_ID.DIZ");
  set.Set("QUORVELL_SKIP_EMPTY", "YES");
  set.Set("QUORVELL_SETTLE_SECONDS", "600");
  UploadRules on = ReadUploadRules(set, diagnostics);
  ASSERT_EQ(on.masks.size(), 3u);
  // The reason quotes the item as it was written, in lower case here.
  EXPECT_EQ(on.masks[0].reason, "ignored by *.tmp");
  EXPECT_EQ(on.masks[2].reason, "ignored by FILE_ID.DIZ");
  EXPECT_TRUE(on.skip_empty);
  EXPECT_EQ(on.settle, seconds(600));
  // Must come before the bad values are read, as the recorder is shared and keeps its lines.
  EXPECT_TRUE(diagnostics.lines.empty());

  FixedEnvironment bad;
  // The second base has 11 characters, so the good *.TMP before it is lost too.
  bad.Set("QUORVELL_IGNORE", "*.TMP TOOLONGNAME.TXT");
  bad.Set("QUORVELL_SKIP_EMPTY", "perhaps");
  bad.Set("QUORVELL_SETTLE_SECONDS", "-1");
  UploadRules none = ReadUploadRules(bad, diagnostics);
  EXPECT_TRUE(none.masks.empty());
  EXPECT_FALSE(none.skip_empty);
  EXPECT_EQ(none.settle, seconds(0));
  EXPECT_EQ(diagnostics.lines,
            (std::vector<std::string>{
                "QUORVELL_IGNORE=*.TMP TOOLONGNAME.TXT is not a list of DOS masks such as *.TMP "
                "(a base of up to 8 characters, an extension of up to 3); no file is ignored",
                "QUORVELL_SKIP_EMPTY=perhaps is not yes or no; empty files are added",
                "QUORVELL_SETTLE_SECONDS=-1 is not a whole number of seconds from 0 to 1000000; "
                "files are added however recently they changed",
            }));
}

TEST(UploadRules, LeaveOutByTheFirstMaskThatMatchesAndByWhatAFileHolds) {
  UploadRules rules;
  LeaveOutAlso(rules, *DosMask::Parse("*.TMP"), "ignored by *.TMP");
  LeaveOutAlso(rules, *DosMask::Parse("UPLOAD.*"), "ignored by UPLOAD.*");
  // Both masks match this name; the one added first gives the reason.
  EXPECT_EQ(LeftOutByName(rules, "UPLOAD.TMP"), "ignored by *.TMP");
  // A name without an extension still matches a mask whose extension is a star.
  EXPECT_EQ(LeftOutByName(rules, "UPLOAD"), "ignored by UPLOAD.*");
  EXPECT_EQ(LeftOutByName(rules, "CHESS.ZIP"), std::nullopt);

  // One fixed start time for all cases keeps the 599 and 600 second ages exact.
  const auto began = std::chrono::system_clock::now();
  auto facts = [&](std::uint64_t size, seconds before) {
    return std::optional<FileFacts>(FileFacts{size, began - before});
  };
  rules.skip_empty = true;
  rules.settle = seconds(600);
  struct Case {
    std::optional<FileFacts> facts;
    std::optional<std::string> reason;
  } cases[] = {
      {facts(0, seconds(3600)), "empty"},
      {facts(0, seconds(5)), "empty"},
      {facts(10, seconds(599)), "still changing"},
      {facts(10, seconds(600)), std::nullopt},
      {facts(10, seconds(3600)), std::nullopt},
      // A clock ahead of the run's: changed "after" it began.
      {facts(10, seconds(-60)), "still changing"},
      // Gone, or not to be looked at: not known to have settled.
      {std::nullopt, "still changing"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LeftOutByFacts(rules, c.facts, began), c.reason)
        << (c.facts ? std::to_string(c.facts->size) : "no facts");
  // Zero turns the age test off, so missing facts no longer leave a file out, and a file of one
  // byte passes though skip_empty is still on.
  rules.settle = seconds(0);
  EXPECT_EQ(LeftOutByFacts(rules, std::nullopt, began), std::nullopt);
  EXPECT_EQ(LeftOutByFacts(rules, facts(1, seconds(0)), began), std::nullopt);
}

}  // namespace
}  // namespace quorvell
