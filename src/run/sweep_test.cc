/*
 * Runs whole sweeps on fake files, interpreter and display, and checks which areas are visited,
 * counted, reported or passed over. Each test lays out its files and errors first, then calls Run
 * and reads the rows, opened names, diagnostics and status. Several tests tell the two traps apart
 * by the error screen: HANDLER means the failure came through the area-file trap, a stage name
 * such as FINIS that it went to the general one.
 */
#include "run/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "failure/stages.h"
#include "screen/text_table.h"
#include "support/board.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::ConfigRecord;
using testing::FakeRun;
using testing::TrimmedRow;

std::string ConfigName(int area) {
  return area == 0 ? "SYSTEM.BBS" : "SYSTEM" + std::to_string(area) + ".BBS";
}

// What rows 4 and 7 showed when each configuration file was opened.
struct ScreenAtOpen {
  std::string progress;
  std::string notice;
};

class SweepTest : public ::testing::Test {
 protected:
  SweepTest() {
    // The rows are copied while the open is still undecided, so the notice on row 7 belongs to the
    // area before the one being opened.
    run.files.on_open = [this](const std::string& name) {
      seen[name] = {run.Row(4), run.Row(7)};
    };
  }

  // A directory listing of an empty area folder, as the interpreter writes it.
  void ListAreasAsEmpty() {
    // The listing appears only when a command is run, and the command's text is ignored, so the
    // same listing serves whichever area is asked for.
    run.interpreter.on_run = [this](std::string_view) {
      run.files.files["~~~~~~~~.~~~"] =
          "\r\n Volume in drive C has no label\r\n Directory of  C:\\AREA\r\n\r\n"
          "        0 File(s)     123456 bytes free\r\n";
    };
  }

  // The display fails with `error` once the summary begins, or once it has
  // cleared the screen.
  void FailTheSummary(int error, bool after_clearing = false) {
    run.display.on_refresh = [this, error, after_clearing,
                              fired = false](const Screen& screen) mutable {
      if (fired || run.state.routine_name != stage::kFinis) return;
      // Row 0 holds the banner during the sweep, so 80 blanks mark the moment after the summary's
      // clearing and before its new banner.
      if (after_clearing && screen.RowBytes(0) != std::string(80, ' ')) return;
      // Set before Raise, which does not come back. The hook fails once only, so that the
      // handler's own drawing and a repeated summary can get through.
      fired = true;
      Raise(error);
    };
  }

  FakeRun run;
  std::map<std::string, ScreenAtOpen> seen;
};

TEST_F(SweepTest, WithoutConfigurationFilesEveryAreaIsTriedAndNoneCounted) {
  EXPECT_EQ(run.Run("/B"), 0);

  ASSERT_EQ(run.files.opened_for_reading.size(), 100u);
  for (int area = 0; area < 100; ++area)
    EXPECT_EQ(run.files.opened_for_reading[area], ConfigName(area));
  EXPECT_TRUE(run.interpreter.runs.empty());

  EXPECT_EQ(run.Row(0), TextTable()[28]);
  EXPECT_EQ(run.Row(1), TextTable()[29]);
  EXPECT_EQ(run.Row(2), "");
  EXPECT_EQ(run.Row(3), "");
  EXPECT_EQ(run.Row(4), "File Areas Searched:   0");
  EXPECT_EQ(run.Row(5), "# of New Files Found:  0");
  // The last missing-file notice stood on row 7; blank rows here show that the summary cleared it.
  for (int row = 6; row < Screen::kRows; ++row) EXPECT_EQ(run.Row(row), "") << row;
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{8, 0}));
  EXPECT_EQ(run.screen.visible_cursor(), (CellPosition{8, 0}));
  EXPECT_EQ(run.state.routine_name, stage::kFinis);
  EXPECT_EQ(run.diagnostics.lines, std::vector<std::string>{kNoAreaConfigDiagnostic});
}

TEST_F(SweepTest, ProgressLinesAndMissingFileNotices) {
  run.Run("/B");
  // Area 0 is "#0" in the progress line but SYSTEM.BBS in its notice.
  EXPECT_EQ(seen["SYSTEM.BBS"].progress, "Working on File Area #0.  Please wait...");
  EXPECT_EQ(seen["SYSTEM.BBS"].notice, "");
  EXPECT_EQ(seen["SYSTEM1.BBS"].progress, "Working on File Area #1.  Please wait...");
  EXPECT_EQ(seen["SYSTEM1.BBS"].notice, "Hmmm... I can't find the SYSTEM.BBS file!!!");
  EXPECT_EQ(seen["SYSTEM10.BBS"].progress, "Working on File Area #10.  Please wait...");
  EXPECT_EQ(seen["SYSTEM10.BBS"].notice, "Hmmm... I can't find the SYSTEM9.BBS file!!!");
  EXPECT_EQ(seen["SYSTEM99.BBS"].notice, "Hmmm... I can't find the SYSTEM98.BBS file!!!");
}

TEST_F(SweepTest, AnEmptyPathIsNeitherCountedNorListed) {
  ListAreasAsEmpty();
  // All three configuration files open, which keeps the missing-files diagnostic away, but only
  // area 7 has a path and reaches the count.
  run.files.files["SYSTEM.BBS"] = ConfigRecord("");
  run.files.files["SYSTEM5.BBS"] = ConfigRecord("");
  run.files.files["SYSTEM7.BBS"] = ConfigRecord("C:\\AREA");
  run.files.files["C:\\AREA\\FILES.BBS"] = "";

  EXPECT_EQ(run.Run("/B"), 0);
  // + FILES.BBS, the listing once
  EXPECT_EQ(run.files.opened_for_reading.size(), 100u + 2u);
  ASSERT_EQ(run.interpreter.runs.size(), 1u);
  EXPECT_EQ(run.Row(4), "File Areas Searched:   1");
  EXPECT_EQ(run.Row(5), "# of New Files Found:  0");
  // Configuration files with empty paths are still the board's.
  EXPECT_EQ(run.diagnostics.lines, std::vector<std::string>{});
}

TEST_F(SweepTest, AnotherErrorOpeningAConfigurationFileNamesTheHandler) {
  run.files.open_errors["SYSTEM5.BBS"] = kPathFileAccessError;
  EXPECT_EQ(run.Run("/B"), 1);

  // Areas 0 to 5 make six opens, the sixth being the one that fails.
  EXPECT_EQ(run.files.opened_for_reading.size(), 6u) << "no area after it is visited";
  EXPECT_EQ(run.Row(2), "What the heck WAS that error, Bub?");
  EXPECT_EQ(run.Row(4), "Error Number 75 has occurred during the HANDLER routine!");
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{7, 0}));
}

TEST_F(SweepTest, AfterTheOpenTheGeneralTrapIsBackInCharge) {
  // The open succeeds and ReadAreaPath then fails on the short record. OpenAreaConfig has already
  // returned, so its catch cannot take the failure, and the stage is CREATE FILEDIR$ by then.
  run.files.files["SYSTEM3.BBS"] = "too short for a path";
  EXPECT_EQ(run.Run("/M"), 1);
  EXPECT_EQ(run.files.opened_for_reading.size(), 4u);
  EXPECT_EQ(run.Row(4), "Error Number 5 has occurred during the CREATE FILEDIR$ routine!");
}

TEST_F(SweepTest, WithContinueAnAreasOwnFailuresArePassedOverAndCounted) {
  ListAreasAsEmpty();
  run.environment.Set("QUORVELL_AREA_ERRORS", "continue");
  run.files.open_errors["SYSTEM5.BBS"] = kPathFileAccessError;  // under the area-file trap
  run.files.files["SYSTEM6.BBS"] = "too short for a path";      // under the general trap
  run.files.files["SYSTEM7.BBS"] = ConfigRecord("C:\\AREA");
  run.files.files["C:\\AREA\\FILES.BBS"] = "";

  // The sweep runs to its end, yet the status is 1 because failed_areas is not empty at the
  // summary.
  EXPECT_EQ(run.Run("/B"), 1);
  // Each of the three is counted in a different place: area 5 in SweepAreas as passed over, area 6
  // in WorkOnArea's catch because it failed before it was counted, and area 7 just before
  // MaintainArea.
  EXPECT_EQ(run.Row(4), "File Areas Searched:   3");
  EXPECT_EQ(run.Row(5), "# of New Files Found:  0");
  EXPECT_EQ(run.interpreter.runs.size(), 1u) << "area 7 was listed";
  EXPECT_EQ(run.files.opened_for_reading.size(), 100u + 2u) << "every area was tried";
  ASSERT_EQ(run.diagnostics.lines.size(), 3u);
  EXPECT_EQ(run.diagnostics.lines[0], "area 5: SYSTEM5.BBS: error 75 during the HANDLER routine");
  EXPECT_TRUE(run.diagnostics.lines[1].starts_with(
      "area 6: SYSTEM6.BBS: error 5 during the CREATE FILEDIR$ routine: the record is 20 bytes "
      "long"))
      << run.diagnostics.lines[1];
  EXPECT_EQ(run.diagnostics.lines[2],
            "areas 5 and 6 failed, and the sweep went on past them "
            "(QUORVELL_AREA_ERRORS=continue)");
  for (const std::string& event : run.log.events)
    EXPECT_EQ(event.find("system5.bbs missing"), std::string::npos) << "area 5 was not missing";
  // Nor is it among the areas the log names without a configuration file.
  EXPECT_NE(std::find(run.log.events.begin(), run.log.events.end(),
                      "no configuration file for areas 0-4, 8-99"),
            run.log.events.end());
}

TEST_F(SweepTest, WithContinueAFailureOfTheTerminalStillEndsTheRun) {
  run.environment.Set("QUORVELL_AREA_ERRORS", "continue");
  run.files.files["SYSTEM2.BBS"] = ConfigRecord("C:\\AREA");
  run.files.files["C:\\AREA\\FILES.BBS"] = "";
  run.interpreter.on_run = [this](std::string_view) {
    run.files.files["~~~~~~~~.~~~"] =
        "\r\n Volume in drive C has no label\r\n Directory of  C:\\AREA\r\n\r\n"
        "NEW      ZIP       200   1-05-94   3:04p\r\n"
        "        1 File(s)     123456 bytes free\r\n";
  };
  // Manual mode with no key to read.
  EXPECT_EQ(run.Run("/M"), 1);
  // Error 57 comes from the keyboard and is not the area's own failure, so PassesOverArea declines
  // it and WorkOnArea rethrows it to the handler in RunProgram.
  EXPECT_EQ(run.Row(4), "Error Number 57 has occurred during the OPEN FILES.BBS #2 routine!");
  EXPECT_EQ(run.files.opened_for_reading.size(), 3u + 2u) << "no area after it is visited";
  EXPECT_TRUE(run.state.failed_areas.empty());
}

TEST_F(SweepTest, AMissingArea99LeavesTheAreaFileTrapArmedThroughTheSummary) {
  // With no SYSTEM99.BBS the last open ends as kMissing, so SweepAreas takes the branch that shows
  // the summary inside the area-file trap.
  FailTheSummary(kDeviceIoError);
  EXPECT_EQ(run.Run("/B"), 1);
  EXPECT_EQ(run.Row(4), "Error Number 57 has occurred during the HANDLER routine!");
}

TEST_F(SweepTest, AnArea99FileReArmsTheGeneralTrapForTheSummary) {
  // An empty path is enough: the successful open alone clears area_file_trap_armed, and the
  // summary's failure goes straight to the general handler.
  run.files.files["SYSTEM99.BBS"] = ConfigRecord("");
  FailTheSummary(kDeviceIoError);
  EXPECT_EQ(run.Run("/B"), 1);
  EXPECT_EQ(run.Row(4), "Error Number 57 has occurred during the FINIS routine!");
}

TEST_F(SweepTest, AFileNotFoundInTheSummaryIsReportedAsArea99AndTheSummaryFollows) {
  // The area-file handler takes file-not-found for a missing configuration file even here, and
  // returns. The loop in ShowSummaryUnderAreaFileTrap then goes through TryAgain and shows the
  // summary a second time, which ends the run with status 0.
  FailTheSummary(kFileNotFound, /*after_clearing=*/true);
  // on_refresh holds one function, so the failing hook is copied, not yet fired, and called from
  // the wrapper.
  auto fail_summary = run.display.on_refresh;
  bool noticed_on_the_cleared_screen = false;
  run.display.on_refresh = [&](const Screen& screen) {
    // During the sweep the progress line fills row 4, so a notice above which row 4 is empty must
    // be the one shown after the summary's clearing.
    if (TrimmedRow(screen, 7) == "Hmmm... I can't find the SYSTEM99.BBS file!!!" &&
        TrimmedRow(screen, 4).empty())
      noticed_on_the_cleared_screen = true;
    fail_summary(screen);
  };
  EXPECT_EQ(run.Run("/B"), 0);
  EXPECT_TRUE(noticed_on_the_cleared_screen);
  EXPECT_EQ(run.Row(4), "File Areas Searched:   0");
  EXPECT_EQ(run.Row(7), "");
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{8, 0}));
}

}  // namespace
}  // namespace quorvell
