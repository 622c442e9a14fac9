/*
 * Checks the text table entry by entry, then prints runs of it on a Screen over fakes to see which
 * rows they fill. The table tests need no screen, while the ShowTextTest cases follow the output
 * position: each entry ends in CR LF, so a run of n entries moves it down n rows to column 0. The
 * row numbers in these tests rest on the run constants and on the banner taking rows 0 and 1.
 */
#include "screen/text_table.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/build_settings.h"
#include "screen/screen.h"
#include "support/run_fakes.h"
#include "support/screen_fakes.h"

namespace quorvell {
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeyboard;
using testing::TrimmedRow;

// The build settings are compared by name, so changing their values needs no edit here, whereas a
// changed literal must be changed in both places.
TEST(TextTable, HoldsTheFixedTextsInOrder) {
  // The title (28) has a test of its own.
  const std::string kExpected[kTextTableSize] = {
      "This program will search each file area for files not contained in the",
      "FILES.BBS listing.  If such a file is encountered, it is added to the end",
      "of the FILES.BBS listing.  In manual mode, the user is prompted for the",
      "file description.  In batch mode, the following description is added",
      "automagically to FILES.BBS:",
      "",
      "    FILENAME.EXT No description given at upload",
      "",
      "USAGE:",
      "",
      "    QUORV200 /B   Batch mode (description added automagically)",
      "    QUORV200 /M   Manual mode (user enters description)",
      "    QUORV200 /H   Display this Help Screen (same as QUORV200 w/o parameters)",
      "",
      "QUORVELL.EXE is guaranteed only to take up space on your hard disk drive.",
      "As for a warranty... If you break it you own both pieces!",
      "",
      "Enjoy!",
      "",
      build_settings::kMaintainerName,
      build_settings::kContactLine,
      "",
      "QUORV200    <------ Try this for a help screen.",
      "",
      "What the heck WAS that error, Bub?",
      "",
      build_settings::kSupportRequest,
      "",
      std::string(TextTable()[28]),
      std::string(69, '~'),
  };
  for (int i = 0; i < kTextTableSize; ++i) EXPECT_EQ(TextTable()[i], kExpected[i]) << "entry " << i;
}

TEST(TextTable, TitleNamesTheProgramTheMakerAndTheVersion) {
  std::string_view title = TextTable()[28];
  EXPECT_EQ(title, std::string("QUORVELL.EXE - ") + build_settings::kMakerNotice +
                       " - Version 2.00");
  EXPECT_EQ(title.size(), 69u);
  // The rule is entry 29; equal sizes make it end right under the title's last character.
  EXPECT_EQ(title.size(), TextTable()[29].size());
}

TEST(TextTable, EveryEntryFitsOneRow) {
  for (int i = 0; i < kTextTableSize; ++i)
    EXPECT_LE(TextTable()[i].size(), 80u) << "entry " << i;
}

class ShowTextTest : public ::testing::Test {
 protected:
  std::string Row(int row) const { return TrimmedRow(screen, row); }
  FakeDisplay display;
  ScriptedKeyboard keyboard;
  Screen screen{display, keyboard};
};

TEST_F(ShowTextTest, BannerClearsAndHeadsTheScreen) {
  // Leaves old text and both positions away from the top, so that the checks below prove the
  // clearing and the two resets. The banner's two entries then take the output from row 0 to row
  // 2.
  screen.CursorTo(7);
  screen.ShowText("Hmmm... old text");
  screen.Locate(9, 1);
  ShowBanner(screen);
  EXPECT_EQ(Row(0), TextTable()[28]);
  EXPECT_EQ(Row(1), std::string(69, '~'));
  for (int row = 2; row < Screen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(screen.output_position(), (CellPosition{2, 0}));
  EXPECT_EQ(screen.tracked_cursor(), (CellPosition{0, 0}));
}

TEST_F(ShowTextTest, ARunPrintsEachEntryAsOneLineFromTheOutputPosition) {
  screen.CursorTo(4);
  // Three entries, 21 to 23, take rows 4 to 6 and leave the output on row 7. The first and last
  // are empty, so only row 5 shows text.
  ShowTextRun(screen, kHelpPointerRun, kHelpPointerRunLength);
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "QUORV200    <------ Try this for a help screen.");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(screen.output_position(), (CellPosition{7, 0}));
}

TEST_F(ShowTextTest, AnEmptyEntryPrintsOnlyCrLf) {
  // A CR LF alone leaves the row as it was: nothing is blanked.
  screen.CursorTo(4);
  screen.ShowText("keep");
  screen.CursorTo(4);
  // Entry 5 is empty, so the output merely moves from row 4 to row 5 and "keep" survives.
  ShowTextRun(screen, 5, 1);
  EXPECT_EQ(Row(4), "keep");
  EXPECT_EQ(screen.output_position(), (CellPosition{5, 0}));
}

TEST_F(ShowTextTest, TheHelpRunFillsRows2To22UnderTheBanner) {
  ShowBanner(screen);
  ShowTextRun(screen, kHelpRun, kHelpRunLength);
  // The 21 entries start at row 2 and end on row 22. The last CR LF takes the output to row 23,
  // still above the bottom row, so nothing scrolls and the banner stays in view.
  for (int i = 0; i < kHelpRunLength; ++i) EXPECT_EQ(Row(2 + i), TextTable()[i]) << i;
  EXPECT_EQ(Row(23), "");
  EXPECT_EQ(screen.output_position(), (CellPosition{23, 0}));
}

}  // namespace
}  // namespace quorvell
