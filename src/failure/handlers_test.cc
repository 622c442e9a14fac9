/*
 * Runs the error handlers against a fake screen, log and file system, and checks what is left on
 * the screen, where the cursor stands and how the run ends. The first half calls the handlers
 * through RunHandler, as the program does: the general handler ends the run, while a missing area
 * file is only noted. The second half makes the display fail inside a handler, so that control
 * passes to the untrapped-error report, and takes that through two whole runs as well.
 */
#include "failure/handlers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "failure/stages.h"
#include "screen/text_table.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;

// Holds the FakeRun and the helpers shared by the tests, UntrappedErrorTest's included. GoogleTest
// builds the fixture anew for each test, so a display set to fail in one does not affect another.
class HandlerTest : public ::testing::Test {
 protected:
  // Runs a handler as the program does (no trap armed) and gives the exit
  // status the run ended with; -1 when the handler returned.
  int Handle(auto&& handler) {
    try {
      // RunHandler catches only Failure, so the RunEnded thrown by EndRun passes through it and is
      // caught here.
      RunHandler(run.state, handler);
    } catch (const RunEnded& end) {
      return end.exit_status;
    }
    return -1;
  }

  // Leaves something on the screen that the handler's banner must clear.
  void ScreenOfASweep() {
    // The text on rows 4 and 7 stands where the error screens write or leave blank, so anything
    // not cleared would show up in the row checks.
    ShowBanner(run.screen);
    run.screen.CursorTo(4);
    run.screen.ShowText("Working on File Area #3.  Please wait...");
    run.screen.CursorTo(7);
    run.screen.ShowText("Hmmm... I can't find the SYSTEM2.BBS file!!!\r\n");
  }

  void ExpectBlankFrom(int first_row) {
    // Runs to the last row of the screen, so leftovers further down are caught too.
    for (int row = first_row; row < Screen::kRows; ++row) EXPECT_EQ(run.Row(row), "") << row;
  }

  FakeRun run;
};

TEST_F(HandlerTest, FileNotFoundShowsTheCantFindScreen) {
  ScreenOfASweep();
  run.state.opened_file_name = "c:\\files\\upload\\files.bbs";
  run.state.routine_name = stage::kOpenFilesBbs;

  EXPECT_EQ(Handle([&] { GeneralHandler(run.state, Failure(kFileNotFound, 0)); }), 1);
  EXPECT_EQ(run.Row(0), TextTable()[28]);
  EXPECT_EQ(run.Row(1), TextTable()[29]);
  EXPECT_EQ(run.Row(2), "Can't find C:\\FILES\\UPLOAD\\FILES.BBS");
  EXPECT_EQ(run.Row(3), "");
  EXPECT_EQ(run.Row(4), "QUORV200    <------ Try this for a help screen.");
  ExpectBlankFrom(5);
  // The handler's Locate(8, 1) counts from one and these positions from zero, hence row 7, column
  // 0. EndRun then shows the cursor there.
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{7, 0}));
  EXPECT_TRUE(run.screen.cursor_visible());
  EXPECT_EQ(run.screen.visible_cursor(), (CellPosition{7, 0}));
}

TEST_F(HandlerTest, CantFindWithNoFileNameYet) {
  EXPECT_EQ(Handle([&] { GeneralHandler(run.state, Failure(kFileNotFound, 0)); }), 1);
  // The whole 80-column row is compared: "Can't find " takes 11 columns and 69 blanks follow,
  // since no file has been opened and the name is empty.
  EXPECT_EQ(run.screen.RowBytes(2), "Can't find " + std::string(69, ' '));
  EXPECT_EQ(run.Row(4), "QUORV200    <------ Try this for a help screen.");
}

TEST_F(HandlerTest, CantFindUpperCasesOnlyLetters) {
  run.state.opened_file_name = "d:\\new files\\~~~~~~~~.~~~";
  Handle([&] { GeneralHandler(run.state, Failure(kFileNotFound, 0)); });
  // The blank in the folder's name and the tildes must come through unchanged.
  EXPECT_EQ(run.Row(2), "Can't find D:\\NEW FILES\\~~~~~~~~.~~~");
}

TEST_F(HandlerTest, OtherErrorsShowTheErrorNumberScreen) {
  ScreenOfASweep();
  run.state.routine_name = stage::kCreateFileDir;
  run.state.opened_file_name = "c:\\files\\files.bbs";

  EXPECT_EQ(Handle([&] { GeneralHandler(run.state, Failure(kIllegalFunctionCall, 0)); }), 1);
  EXPECT_EQ(run.Row(0), TextTable()[28]);
  EXPECT_EQ(run.Row(1), TextTable()[29]);
  EXPECT_EQ(run.Row(2), "What the heck WAS that error, Bub?");
  EXPECT_EQ(run.Row(3), "");
  // The blank before the 5 comes from NumberText, not from the words around it.
  EXPECT_EQ(run.Row(4), "Error Number 5 has occurred during the CREATE FILEDIR$ routine!");
  EXPECT_EQ(run.Row(5), TextTable()[26]);
  ExpectBlankFrom(6);
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{7, 0}));
  EXPECT_EQ(run.state.routine_name, stage::kCreateFileDir) << "the handler keeps the stage";
}

TEST_F(HandlerTest, TheErrorNumberScreenNamesEveryNumberAndStage) {
  run.state.routine_name = stage::kPrintBatch;
  // The status is not looked at here; the point is that a two-digit number and a stage name with
  // brackets both appear whole.
  Handle([&] { GeneralHandler(run.state, Failure(kDiskFull, 0)); });
  EXPECT_EQ(run.Row(4), "Error Number 61 has occurred during the PRINT DESCRIPT (BATCH) routine!");
}

TEST_F(HandlerTest, TheGeneralHandlerClosesEveryChannel) {
  run.files.files["A.TXT"] = "a\r\n";
  // One channel for reading and one for appending, with a gap between them, so that closing only
  // the first would be noticed. EndRun closes them before it throws.
  run.state.channels.OpenForReading(1, "a.txt");
  run.state.channels.OpenForAppending(3, "b.txt");
  Handle([&] { GeneralHandler(run.state, Failure(kDiskFull, 0)); });
  EXPECT_FALSE(run.state.channels.IsOpen(1));
  EXPECT_FALSE(run.state.channels.IsOpen(3));
}

TEST_F(HandlerTest, AMissingAreaFileIsReportedOnRow7AndTheSweepGoesOn) {
  ScreenOfASweep();
  run.state.area_number_text = " 12";
  run.state.routine_name = stage::kOpenSystem;

  // -1 means that the handler returned, which is what lets the sweep go on. The text " 12" is
  // taken from its second character, giving SYSTEM12.BBS.
  EXPECT_EQ(Handle([&] { AreaFileHandler(run.state, Failure(kFileNotFound, 0)); }), -1);
  EXPECT_EQ(run.Row(4), "Working on File Area #3.  Please wait...");
  EXPECT_EQ(run.Row(7), "Hmmm... I can't find the SYSTEM12.BBS file!!!");
  // The notice ends with a new line, so output stands on row 8, while the tracked cursor is still
  // at the top. An untrapped report would start from the latter.
  EXPECT_EQ(run.screen.output_position(), (CellPosition{8, 0}));
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{0, 0}));
  EXPECT_EQ(run.state.routine_name, stage::kHandler);
}

TEST_F(HandlerTest, AMissingSystemBbsHasNoDigits) {
  // A lone blank has no second character, so nothing comes between SYSTEM and .BBS.
  run.state.area_number_text = " ";
  Handle([&] { AreaFileHandler(run.state, Failure(kFileNotFound, 0)); });
  EXPECT_EQ(run.Row(7), "Hmmm... I can't find the SYSTEM.BBS file!!!");
}

TEST_F(HandlerTest, TheAreaFileHandlerPassesOtherErrorsOnAsHandler) {
  run.state.area_number_text = " 4";
  run.state.routine_name = stage::kOpenSystem;
  // The run state is left at its default, stop, so error 67 goes on to the general handler. The
  // stage was already set to HANDLER by then, which is why row 4 does not name the stage that
  // failed.
  EXPECT_EQ(Handle([&] { AreaFileHandler(run.state, Failure(kTooManyFiles, 0)); }), 1);
  EXPECT_EQ(run.Row(2), "What the heck WAS that error, Bub?");
  EXPECT_EQ(run.Row(4), "Error Number 67 has occurred during the HANDLER routine!");
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{7, 0}));
}

// ---- Errors inside a handler -------------------------------------------------

constexpr unsigned kSite = 4242;

class UntrappedErrorTest : public HandlerTest {
 protected:
  // The display fails once, at the first refresh for which `when` holds.
  void FailDisplayOnce(std::function<bool(const Screen&)> when) {
    // Firing once matters: the report that follows draws on the same display and has to succeed.
    // The flag lives in the mutable lambda and so lasts from one refresh to the next.
    run.display.on_refresh = [when, fired = false](const Screen& screen) mutable {
      if (fired || !when(screen)) return;
      fired = true;
      throw Failure(kDeviceIoError, kSite);
    };
  }
};

TEST_F(UntrappedErrorTest, AFailureAsTheErrorScreenEndsIsReportedAtTheTrackedCursor) {
  run.state.routine_name = stage::kCloseFiles;
  // EndRun shows the cursor: that refresh fails.
  FailDisplayOnce([](const Screen& screen) { return screen.cursor_visible(); });

  EXPECT_EQ(Handle([&] { GeneralHandler(run.state, Failure(kDiskFull, 0)); }), 1);
  EXPECT_EQ(run.Row(4), "Error Number 61 has occurred during the CLOSE FILES routine!");
  EXPECT_EQ(run.Row(7), "");
  // The error screen had left the tracked cursor on row 7. The report begins with a new line, so
  // it lands on row 8, and its closing new line takes the cursor to row 9.
  EXPECT_EQ(run.Row(8), "Error 57  at pgm-ctr: 4242");
  ExpectBlankFrom(9);
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{9, 0}));
  EXPECT_TRUE(run.screen.cursor_visible());
}

TEST_F(UntrappedErrorTest, AFailureInTheAreaFileHandlerIsNotTrapped) {
  // In the middle of the sweep: the notice on row 7 fails.
  ShowBanner(run.screen);
  run.state.area_number_text = " 1";
  // Output first reaches row 8 through the new line that ends the notice, so the notice is already
  // written when the refresh fails.
  FailDisplayOnce([](const Screen& screen) { return screen.output_position().row == 8; });

  EXPECT_EQ(Handle([&] { AreaFileHandler(run.state, Failure(kFileNotFound, 0)); }), 1);
  // With the tracked cursor still on row 0, the report overwrites the start of the banner's second
  // row. Only its own 26 characters are compared, as the rest of the banner line may remain behind
  // them.
  EXPECT_EQ(run.Row(1).substr(0, 26), "Error 57  at pgm-ctr: 4242");
  EXPECT_EQ(run.screen.tracked_cursor(), (CellPosition{2, 0}));
}

TEST_F(UntrappedErrorTest, AWholeRunEndsWithTheReportAndStatus1) {
  // Area 0's file cannot be opened (not 53): the handler's first screen
  // operation fails.
  run.files.open_errors["SYSTEM.BBS"] = kPathFileAccessError;
  // The area file handler sets the stage before it touches the screen, so this holds from the
  // first refresh of the handling on and not during the sweep before it.
  FailDisplayOnce([this](const Screen&) { return run.state.routine_name == stage::kHandler; });

  EXPECT_EQ(run.Run("/B"), 1);
  // Only area 0's record was opened: the run ended there without trying another area.
  EXPECT_EQ(run.files.opened_for_reading.size(), 1u);
  // The report starts with a new line at the tracked cursor (row 0).
  EXPECT_EQ(run.Row(0), TextTable()[28]);
  EXPECT_EQ(run.Row(1).substr(0, 26), "Error 57  at pgm-ctr: 4242");
  // The sweep's progress line is still there because the display failed before the error screen
  // could replace it.
  EXPECT_EQ(run.Row(4), "Working on File Area #0.  Please wait...");
  // The run log says what the screen could not show whole.
  EXPECT_EQ(run.log.events,
            (std::vector<std::string>{
                "error: area 0: SYSTEM.BBS: error 75 during the HANDLER routine",
                "error: area 0: error 57 at pgm-ctr: 4242, while an error was being handled in "
                "the HANDLER routine"}));
}

TEST_F(UntrappedErrorTest, ADisplayThatKeepsFailingStillEndsTheRun) {
  run.display.on_refresh = [this](const Screen&) {
    // Nothing changes the stage afterwards, so the report and EndRun fail as well. The exit status
    // then comes from the RunEnded that ReportUntrappedError throws itself.
    if (run.state.routine_name == stage::kHandler) throw Failure(kDeviceIoError, kSite);
  };
  run.files.open_errors["SYSTEM.BBS"] = kPathFileAccessError;
  EXPECT_EQ(run.Run("/B"), 1);
}

}  // namespace
}  // namespace quorvell
