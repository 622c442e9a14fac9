/*
 * Runs whole sweeps over a small faked board and compares the events its log recorded. LoggedBoard
 * sets up the files and an interpreter that writes a directory listing when it is run; a test then
 * changes what it needs and starts the run with a switch. AreaRanges and LoggedDiagnostics are
 * also checked directly, without a board.
 */
#include "run/run_log_events.h"

#include <gtest/gtest.h>

#include "support/board.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::ConfigRecord;
using testing::FakeRun;

constexpr char kFilesBbs[] = "C:\\FILES\\FILES.BBS";

// Area 0 is C:\FILES, whose listing shows NEW.ZIP; area 1 has an empty path;
// the other configuration files are missing.
struct LoggedBoard {
  // Only NEW.ZIP counts as new, because FILES.BBS already lists OLD.ZIP and the directory listing
  // names both.
  LoggedBoard() {
    run.files.files["SYSTEM.BBS"] = ConfigRecord("C:\\FILES");
    run.files.files["SYSTEM1.BBS"] = ConfigRecord("");
    run.files.files[kFilesBbs] = "OLD.ZIP      here already\r\n";
    // Plays the DIR command by leaving its output in the file the run reads next. The function
    // keeps a pointer to this board, so a copied board would still write into the first one's
    // files.
    run.interpreter.on_run = [this](std::string_view) {
      run.files.files["~~~~~~~~.~~~"] =
          "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n"
          "OLD      ZIP       100   1-05-94   3:04p\r\n"
          "NEW      ZIP       200   1-05-94   3:04p\r\n"
          "        2 File(s)    1000 bytes free\r\n";
    };
  }

  const std::vector<std::string>& events() const { return run.log.events; }

  FakeRun run;
};

TEST(RunLogEvents, AManualRunLogsItsAreasAndEachTypedDescription) {
  LoggedBoard board;
  FakeRun& run = board.run;
  // The keys are queued before the run starts, and answer the one prompt that NEW.ZIP brings up.
  run.keyboard.Type("A new game");
  run.keyboard.Push(Key::Of(Key::Kind::kEnter));
  ASSERT_EQ(run.Run("/M"), 0);

  // The whole list is compared, so an extra event fails the test as well. The missing files of
  // areas 2 to 99 make one line, after the areas themselves.
  EXPECT_EQ(board.events(), (std::vector<std::string>{
                                "area 0: C:\\FILES", "area 0: added NEW.ZIP (description: typed)",
                                "area 1: path empty", "no configuration file for areas 2-99"}));
}

TEST(RunLogEvents, AreasWithoutAConfigurationFileAreOneLineOfRanges) {
  struct Case {
    std::vector<int> areas;
    const char* ranges;
  } cases[] = {
      {{}, ""},
      {{7}, "7"},
      {{3, 4}, "3-4"},
      {{0, 2, 3, 4, 6, 8, 9, 99}, "0, 2-4, 6, 8-9, 99"},
  };
  for (const Case& c : cases) EXPECT_EQ(AreaRanges(c.areas), c.ranges);

  // The line comes however the run ends: here on the error screen of area 3,
  // after areas 1 and 2 had none.
  LoggedBoard board;
  // Area 0 gets an empty path, areas 1 and 2 have no configuration file, and area 3 names a folder
  // without a FILES.BBS, which ends the run with status 1.
  FakeRun& run = board.run;
  run.files.files.erase("SYSTEM1.BBS");
  run.files.files["SYSTEM3.BBS"] = ConfigRecord("C:\\NOWHERE");
  run.files.files.erase(kFilesBbs);
  run.files.files["SYSTEM.BBS"] = ConfigRecord("");
  EXPECT_EQ(run.Run("/B"), 1);
  ASSERT_GE(board.events().size(), 3u);
  EXPECT_EQ(board.events()[0], "area 0: path empty");
  EXPECT_EQ(board.events()[1], "area 3: C:\\NOWHERE");
  // Looks at the last event, since the failure may log lines of its own before it. The range stops
  // at 2 because the run never got past area 3.
  EXPECT_EQ(board.events().back(), "no configuration file for areas 1-2");
}

TEST(RunLogEvents, AnErrorScreenSaysWhatItShows) {
  struct Case {
    const char* name;
    std::function<void(FakeRun&)> break_it;
    const char* last_event;
  } cases[] = {
      {"missing FILES.BBS", [](FakeRun& r) { r.files.files.erase(kFilesBbs); },
       "error: area 0: C:\\FILES\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: no "
       "such file: create it, empty, to start the area's listing"},
      {"listing cut short",
       [](FakeRun& r) {
         // Replaces the board's interpreter with one that leaves a listing of a single blank line,
         // which the run must take for one cut short, not for an empty folder.
         r.interpreter.on_run = [&r](std::string_view) { r.files.files["~~~~~~~~.~~~"] = "\r\n"; };
       },
       "error: area 0: ~~~~~~~~.~~~: error 62 during the OPEN NEWFILE.~~~ routine: the DIR "
       "listing is not whole (a folder that could not be read, a full disk, or an interpreter "
       "that died)"},
  };
  for (const Case& c : cases) {
    LoggedBoard fixture;
    c.break_it(fixture.run);
    EXPECT_EQ(fixture.run.Run("/B"), 1) << c.name;
    // Just the area and its error: the run ends in area 0, before it meets an area without a
    // configuration file, so no line of ranges follows.
    ASSERT_EQ(fixture.events().size(), 2u) << c.name;
    EXPECT_EQ(fixture.events()[0], "area 0: C:\\FILES") << c.name;
    EXPECT_EQ(fixture.events()[1], c.last_event) << c.name;
  }
}

// The finding passes through unchanged to the wrapped diagnostics, while the log's copy gets
// "diagnostic: " in front.
TEST(LoggedDiagnostics, EachFindingStillReachesTheSysopAndTheLogToo) {
  RecordedDiagnostics findings;
  RecordedRunLog log;
  LoggedDiagnostics diagnostics(findings, log);
  diagnostics.Report("drive D: is not mapped: set QUORVELL_DRIVE_D to its host folder");
  EXPECT_EQ(findings.lines,
            std::vector<std::string>{"drive D: is not mapped: set QUORVELL_DRIVE_D to its host folder"});
  EXPECT_EQ(log.events, std::vector<std::string>{
                            "diagnostic: drive D: is not mapped: set QUORVELL_DRIVE_D to its host folder"});
}

}  // namespace
}  // namespace quorvell
