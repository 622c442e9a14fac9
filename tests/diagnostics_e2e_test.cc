// The set-up mistakes and suspicious listings that quorv200 names on
// standard error, one line each, while its screens and exit statuses stay
// what they were.
#include <gtest/gtest.h>

#include "support/board.h"
#include "support/emulation.h"
#include "support/final_screens.h"

namespace quorvell::testing {
namespace {

// Sets up one mistake or suspicious listing per test, runs quorv200 on it, and compares exit
// status, screen and standard error. Each test has its own Board, so nothing carries over between
// them. An unmapped drive, a missing command interpreter and manual mode without a terminal end
// with status 1, while a folder without configuration files and a nearly full key text only warn
// and end with 0.
TEST(Diagnostics, AnAreaOnADriveThatIsNotMapped) {
  Board board;
  board.SetAreaPath(4, "D:\\FILES\\UPLOADS");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, CantFindScreen("D:\\FILES\\UPLOADS\\FILES.BBS"));
  EXPECT_EQ(run.errors,
            "quorv200: area 4: D:\\FILES\\UPLOADS\\FILES.BBS: error 53 during the OPEN FILES.BBS "
            "routine: drive D: is not mapped: set QUORVELL_DRIVE_D to its host folder\n");
}

TEST(Diagnostics, ACommandInterpreterThatDoesNotExist) {
  SKIP_UNDER_EMULATION_FOR_SPAWN_ERRORS();
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  const std::string missing = board.root() + "/COMMAND.COM";
  // The first interpreter is a host path where no file was put, the second a DOS path on an
  // unmapped drive. The second also starts with two blanks, which the message must drop.
  struct Case {
    std::string comspec;
    std::string diagnostic;
  } cases[] = {
      {missing, "quorv200: area 0: COMSPEC " + missing +
                    ": error 53 during the CREATE NEWFILE.~~~ routine: no such command "
                    "interpreter: set COMSPEC to the interpreter's path, or unset it\n"},
      {"  E:\\DOS\\COMMAND.COM",
       "quorv200: area 0: COMSPEC E:\\DOS\\COMMAND.COM: error 53 during the CREATE NEWFILE.~~~ "
       "routine: drive E: is not mapped: set QUORVELL_DRIVE_E to its host folder\n"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.environment["COMSPEC"] = c.comspec;
    RunResult run = board.RunQuorv({"/B"}, options);
    EXPECT_EQ(run.exit_status, 1) << c.comspec;
    // The screen names no file here; only the line on standard error tells the two causes apart.
    EXPECT_EQ(run.output, CantFindScreen("")) << c.comspec;
    EXPECT_EQ(run.errors, c.diagnostic);
  }
}

TEST(Diagnostics, AFolderWithoutAreaConfigurationFiles) {
  Board board;
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, SummaryScreen(0, 0));
  EXPECT_EQ(run.errors,
            "quorv200: no area configuration file (SYSTEM.BBS, SYSTEM1.BBS to SYSTEM99.BBS) in "
            "the current folder: run quorv200 in the board's system folder\n");
}

TEST(Diagnostics, ManualModeWithoutATerminal) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  // One unlisted file gives manual mode a description to ask for.
  board.PutFile("FILES/NEW.ZIP");
  RunResult run = board.RunQuorv({"/M"});  // detached: no controlling terminal
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.output.find("Error Number 57 has occurred during the OPEN FILES.BBS #2 routine!"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.errors,
            "quorv200: area 0: error 57 during the OPEN FILES.BBS #2 routine: manual mode (/M) "
            "reads each description from the terminal, and this run has none: run quorv200 /M "
            "from a terminal, or /B where there is none\n");
  // The failed run must leave the listing as empty as it was.
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"), "");
}

TEST(Diagnostics, AKeyTextPast90PercentOfItsLimit) {
  Board board;
  board.SetAreaPath(2, "C:\\FULL");
  std::string listing;
  // Each name takes 13 characters of key text, so 2300 lines take 29900. The warning starts past
  // 90 percent of 32767, about 29490, so 2268 names (29484) would stay under it.
  for (int i = 0; i < 2300; ++i) {
    char line[40];
    std::snprintf(line, sizeof line, "F%07d.ZIP  listed\r\n", i);
    listing += line;
  }
  board.PutFile("FULL/FILES.BBS", listing);
  // The one file in the folder is already listed, so the run adds nothing and the warning comes
  // from the listing alone.
  board.PutFile("FULL/F0000000.ZIP");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, SummaryScreen(1, 0));
  EXPECT_EQ(run.errors,
            "quorv200: area 2: C:\\FULL\\FILES.BBS: its 2300 name lines take 29900 of the 32767 "
            "characters the key text can hold: move files to another area before runs stop at "
            "this one\n");
}

}  // namespace
}  // namespace quorvell::testing
