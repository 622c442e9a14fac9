/*
 * Checks that a DryRunFiles laid over a fake board keeps appended lines and the DIR listing in
 * memory while the fake's files stay as they were. Both tests go through Channels, so its line
 * handling is exercised together with the file services. The fake's records of removals and of
 * openings for append must stay empty as well, since equal contents alone would not show that the
 * board was left alone.
 */
#include "check/dry_run_files.h"

#include <gtest/gtest.h>

#include "platform/channels.h"
#include "support/error_of.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

TEST(DryRunFiles, AppendsAreHeldAndTheBoardKeepsEveryByte) {
  // The contents are a file without a final line end, one with a line end and two \x1a bytes after
  // it, and an empty one; the held entries must be the same for all three.
  for (std::string listing : {"A.ZIP        a", "A.ZIP        a\r\n\x1a\x1a", ""}) {
    testing::FakeFileService board;
    board.files["C:\\FILES\\FILES.BBS"] = listing;
    DryRunFiles files(board);
    Channels channels(files);
    channels.OpenForAppending(kFilesBbsChannel, "C:\\FILES\\FILES.BBS");
    channels.AppendLine(kFilesBbsChannel, "NEW.ZIP      one");
    channels.AppendLine(kFilesBbsChannel, "TWO.ZIP      two");
    // The line end a run would write first is no part of the entry.
    EXPECT_EQ(files.appended(),
              (std::vector<std::string>{"NEW.ZIP      one\r\n", "TWO.ZIP      two\r\n"}))
        << listing;
    EXPECT_EQ(board.files["C:\\FILES\\FILES.BBS"], listing);
    EXPECT_TRUE(board.opened_for_appending.empty());
  }
}

TEST(DryRunFiles, TheListingFileIsTheOneHeldHere) {
  testing::FakeFileService board;
  board.files["~~~~~~~~.~~~"] = "a stale listing on the board";
  board.files["SYSTEM.BBS"] = "record";
  DryRunFiles files(board);
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading("~~~~~~~~.~~~"); }), kFileNotFound);
  files.SetListing("this area's listing");
  Channels channels(files);
  channels.OpenForReading(kDirListingChannel, "~~~~~~~~.~~~");
  EXPECT_EQ(channels.ReadTextLine(kDirListingChannel), "this area's listing");
  // Removing drops the held text alone: the next open fails again, while the board's file of the
  // same name keeps its content.
  EXPECT_TRUE(files.Remove("~~~~~~~~.~~~"));
  EXPECT_EQ(ErrorOf([&] { files.OpenForReading("~~~~~~~~.~~~"); }), kFileNotFound);
  EXPECT_EQ(board.files["~~~~~~~~.~~~"], "a stale listing on the board");
  EXPECT_TRUE(board.removed.empty());
  // Other files are the board's.
  channels.OpenForReading(kAreaConfigChannel, "system.bbs");
  EXPECT_EQ(channels.ReadTextLine(kAreaConfigChannel), "record");
}

}  // namespace
}  // namespace quorvell
