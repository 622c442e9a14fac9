/*
 * Checks how arguments become a command tail and where a run goes from there: to the help screen
 * or into the sweep. The tail tests call CommandTail through TailOf; the rest drive a whole run on
 * FakeRun and read back its screen rows, state and opened files. The two parameterized tests take
 * their cases from the lists that follow them.
 */
#include "run/start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure/stages.h"
#include "screen/text_table.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;

Text TailOf(std::vector<const char*> arguments) {
  // CommandTail starts at index 1, so a program name has to fill index 0. The vector is a copy,
  // and the insert stays out of the caller's sight.
  arguments.insert(arguments.begin(), "quorv200");
  return CommandTail(static_cast<int>(arguments.size()), arguments.data());
}

// ---- The command tail ---------------------------------------------------------

TEST(CommandTail, JoinsTheArgumentsWithSingleBlanks) {
  EXPECT_EQ(TailOf({}), "");
  EXPECT_EQ(TailOf({"/B"}), "/B");
  EXPECT_EQ(TailOf({"/B", "/M"}), "/B /M");
  EXPECT_EQ(TailOf({"a  b", "c"}), "a  b c");
}

TEST(CommandTail, DropsLeadingBlanksAndKeepsTrailingOnes) {
  EXPECT_EQ(TailOf({"  /H"}), "/H");
  // The empty first argument still gets its separator, so the joined text is " /B" until the
  // leading blank is dropped.
  EXPECT_EQ(TailOf({"", "/B"}), "/B");
  EXPECT_EQ(TailOf({"/B "}), "/B ");
  EXPECT_EQ(TailOf({"   "}), "");
  EXPECT_EQ(TailOf({"/b"}), "/b") << "letters keep their case";
}

TEST(CommandTail, IsCutTo127Characters) {
  std::string long_argument(200, 'x');
  EXPECT_EQ(TailOf({long_argument.c_str()}), std::string(127, 'x'));
  std::string exact(127, 'y');
  // Three blanks, the separator and 127 letters make 131 characters; the four blanks go first, and
  // the cut then has nothing to remove.
  EXPECT_EQ(TailOf({"   ", exact.c_str()}), exact) << "the blanks in front do not count";
}

// ---- Start of a run -----------------------------------------------------------

class HelpScreenTest : public ::testing::TestWithParam<std::vector<const char*>> {};

TEST_P(HelpScreenTest, ShowsTheHelpUnderTheBannerAndOpensNothing) {
  FakeRun run;
  run.state.area_count = 5;  // a valid switch would reset it before the sweep
  int status = run.Run(TailOf(GetParam()));

  EXPECT_EQ(status, 0);
  EXPECT_EQ(run.Row(0), TextTable()[28]);
  EXPECT_EQ(run.Row(1), TextTable()[29]);
  for (int i = 0; i < kHelpRunLength; ++i)
    EXPECT_EQ(run.Row(2 + i), TextTable()[i]) << "row " << 2 + i;
  EXPECT_EQ(run.Row(23), "");
  // Locate counts from 1, so the help's Locate(23, 1) is row 22, column 0 here.
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{22, 0}));
  EXPECT_TRUE(run.screen.cursor_visible());
  EXPECT_EQ(run.screen.visible_cursor(), (CellPosition{22, 0}));
  EXPECT_EQ(run.state.routine_name, stage::kHelp);
  EXPECT_TRUE(run.files.opened_for_reading.empty());
  EXPECT_TRUE(run.files.opened_for_appending.empty());
  EXPECT_TRUE(run.interpreter.runs.empty());
}

// Only a tail of exactly /H takes the early way to the help, and "  /H" becomes that once its
// blanks are dropped. The others come out of ModeOfSwitch undecided because the whole tail must
// match: "/B " keeps its trailing blank and is no switch.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, HelpScreenTest,
    ::testing::Values(std::vector<const char*>{}, std::vector<const char*>{"/H"},
                      std::vector<const char*>{"/h"}, std::vector<const char*>{"/B", "/M"},
                      std::vector<const char*>{"/B "}, std::vector<const char*>{"  /H"},
                      std::vector<const char*>{"--help"}, std::vector<const char*>{"/X"},
                      std::vector<const char*>{"B"}, std::vector<const char*>{"/BM"}));

TEST(StartRun, TheBannerIsDrawnBeforeTheSwitchIsRead) {
  FakeRun run;
  run.screen.ShowText("left over from DOS");
  run.Run("/H");
  EXPECT_EQ(run.Row(0), TextTable()[28]);
  EXPECT_EQ(run.Row(2), TextTable()[0]);
}

TEST(StartRun, HelpIsReachedFromTheSwitchCheckForOtherTexts) {
  // "/H" goes to the help at once; "/h" only after the switch was looked at.
  FakeRun direct;
  // The mode set beforehand is a marker: StartRun overwrites it with ModeOfSwitch's answer, so a
  // surviving kBatch shows that the assignment was not reached.
  direct.state.run_mode = RunMode::kBatch;
  direct.Run("/H");
  EXPECT_EQ(direct.state.run_mode, RunMode::kBatch);
  FakeRun through_the_switch;
  through_the_switch.state.run_mode = RunMode::kBatch;
  through_the_switch.Run("/h");
  EXPECT_EQ(through_the_switch.state.run_mode, RunMode::kUndecided);
}

struct SwitchCase {
  const char* tail;
  RunMode mode;
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, AValidSwitchStartsTheSweep) {
  FakeRun run;
  // Stale values for StartRun to clear. No area is counted in this run, so without the reset the
  // summary would show 4 areas and 3 new files.
  run.state.new_file_count = 3;
  run.state.new_file_text = "x";
  run.state.area_count = 4;
  run.state.area_count_text = "y";
  int status = run.Run(GetParam().tail);

  EXPECT_EQ(status, 0);
  EXPECT_EQ(run.state.run_mode, GetParam().mode);
  // The sweep looked for every area's configuration file.
  ASSERT_EQ(run.files.opened_for_reading.size(), 100u);
  EXPECT_EQ(run.files.opened_for_reading.front(), "SYSTEM.BBS");
  // The counters were reset before the sweep: the summary shows zeros.
  EXPECT_EQ(run.Row(4), "File Areas Searched:   0");
  EXPECT_EQ(run.Row(5), "# of New Files Found:  0");
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest,
                         ::testing::Values(SwitchCase{"/B", RunMode::kBatch},
                                           SwitchCase{"/b", RunMode::kBatch},
                                           SwitchCase{"/M", RunMode::kManual},
                                           SwitchCase{"/m", RunMode::kManual}));

}  // namespace
}  // namespace quorvell
