// An error inside an error handler, end to end: no trap receives it, so the
// run ends with the one-line report "Error N  at pgm-ctr: P" as the last text
// of the screen, and exit status 1. An error outside the handlers, from the
// same display fault, is still trapped.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// The final screen text ends with the report, nothing after it.
::testing::AssertionResult EndsWithReport(const std::string& output, int error) {
  std::regex report("(^|\n)Error " + std::to_string(error) + "  at pgm-ctr: \\d+\n$");
  if (std::regex_search(output, report)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no report of error " << error
                                       << " at the end of:\n" << output;
}

struct HandlerFault {
  const char* what;
  const char* plan;
  int reported_error;
  bool second_config_is_folder = false;
  // Standard error: the line of the error being handled, then the line of
  // the report (as a pattern: the position number varies with the build).
  const char* errors = "";
};

void PrintTo(const HandlerFault& c, std::ostream* out) { *out << c.what; }

class ErrorInsideHandler : public ::testing::TestWithParam<HandlerFault> {};

TEST_P(ErrorInsideHandler, EndsWithTheUntrappedErrorReport) {
  const HandlerFault& c = GetParam();
  Board board;
  board.SetAreaPath(1, "C:\\AREA");
  board.PutFile("AREA/ONE.ZIP");
  board.PutFile("AREA/TWO.ZIP");
  std::string old_listing = NameKey("OLD.ZIP") + "Listed before\r\n";
  board.PutFile("AREA/FILES.BBS", old_listing);
  if (c.second_config_is_folder) {
    // Error 75 while the area-file trap is armed, passed on to the general
    // handler.
    MakeFolders(board.system_dir() + "/system2.bbs");
  } else {
    // A missing FILES.BBS: the "Can't find" screen.
    board.SetAreaPath(2, "C:\\NOLIST");
    board.PutFile("NOLIST/X.ZIP");
  }

  RunResult run = RunFaultBuild(board, {"/B"}, c.plan);

  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_TRUE(std::regex_match(run.errors, std::regex(c.errors))) << run.errors;
  EXPECT_TRUE(EndsWithReport(run.output, c.reported_error));
  // The handler never got as far as its error screen.
  EXPECT_EQ(run.output.find("What the heck"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Can't find"), std::string::npos) << run.output;
  std::string after = ReadFile(board.drive_c() + "/AREA/FILES.BBS");
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(old_listing, after, &gained));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ErrorInsideHandler,
    ::testing::Values(
        HandlerFault{"torn write, then the general handler's screen fails",
                     "append-write:2:partial,display:handler", 57, false,
                     "quorv200: area 1: C:\\\\AREA\\\\FILES\\.BBS: error 61 during the PRINT "
                     "DESCRIPT \\(BATCH\\) routine: the write did not complete \\(a full "
                     "disk, or a limit on the file's size\\)\n"
                     "quorv200: area 1: error 57 at pgm-ctr: \\d+, while an error was being "
                     "handled in the PRINT DESCRIPT \\(BATCH\\) routine\n"},
        HandlerFault{"missing FILES.BBS, then the Can't find screen fails", "display:handler", 57,
                     false,
                     "quorv200: area 2: C:\\\\NOLIST\\\\FILES\\.BBS: error 53 during the OPEN "
                     "FILES\\.BBS routine: no such file: create it, empty, to start the area's "
                     "listing\n"
                     "quorv200: area 2: error 57 at pgm-ctr: \\d+, while an error was being "
                     "handled in the OPEN FILES\\.BBS routine\n"},
        HandlerFault{"another error number from the display", "display:handler:61", 61, false,
                     "quorv200: area 2: C:\\\\NOLIST\\\\FILES\\.BBS: error 53 during the OPEN "
                     "FILES\\.BBS routine: no such file: create it, empty, to start the area's "
                     "listing\n"
                     "quorv200: area 2: error 61 at pgm-ctr: \\d+, while an error was being "
                     "handled in the OPEN FILES\\.BBS routine\n"},
        HandlerFault{"an area-file error passed on to the general handler, whose screen fails",
                     "display:handler", 57, true,
                     "quorv200: area 2: SYSTEM2\\.BBS: error 75 during the HANDLER routine: not "
                     "a regular file\n"
                     "quorv200: area 2: error 57 at pgm-ctr: \\d+, while an error was being "
                     "handled in the HANDLER routine\n"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ErrorOutsideHandler, SameDisplayFaultOnTheSummaryIsTrapped) {
  // In a run without errors the second cleared screen is the summary's, and
  // a trap receives the fault there: the general trap when area 99 has a
  // configuration file, else the area-file trap that the missing file of
  // area 99 left armed, which passes it on as stage "HANDLER".
  struct Case {
    int last_area;
    const char* stage;
  } cases[] = {{99, "FINIS"}, {1, "HANDLER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Board board;
    board.SetAreaPath(c.last_area, "C:\\AREA");
    board.PutFile("AREA/ONE.ZIP");
    board.PutFile("AREA/FILES.BBS", "");

    RunResult run = RunFaultBuild(board, {"/B"}, "display:handler");

    EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
    EXPECT_NE(run.output.find(ErrorNumberLine(57, c.stage)), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("at pgm-ctr"), std::string::npos) << run.output;
    EXPECT_TRUE(GainedWholeBatchLines("", ReadFile(board.drive_c() + "/AREA/FILES.BBS")));
  }
}

TEST(ErrorInsideHandler, ReportsTheSameSiteForTheSameFailure) {
  // The position number names the failing operation, so two runs that fail
  // the same way report the same number.
  std::string reports[2];
  for (std::string& report : reports) {
    Board board;
    board.SetAreaPath(1, "C:\\NOLIST");
    RunResult run = RunFaultBuild(board, {"/B"}, "display:handler");
    ASSERT_TRUE(EndsWithReport(run.output, 57));
    report = run.output.substr(run.output.rfind("Error 57"));
  }
  EXPECT_EQ(reports[0], reports[1]);
}

}  // namespace
}  // namespace quorvell::testing
