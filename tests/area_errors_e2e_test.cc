// QUORVELL_AREA_ERRORS: by default a failed area ends the run, as on DOS;
// with "continue" the sweep passes over an area's own failure, the other
// areas get their lines, the closing line names the failed areas and the
// run exits with status 1. The check says which the run would do.
#include <gtest/gtest.h>

#include <regex>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// Shared by standard error, where it follows "quorv200: ", and by the log, where it follows
// "error: ", so the two must carry the same text.
const std::string kMissingZero =
    "area 0: C:\\ZERO\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: no such file: "
    "create it, empty, to start the area's listing";
// The field's 39 bytes, offsets 164 to 202, hold at most 38 characters and a NUL. The message
// names the record SYSTEM2.BBS and not a folder, because no path could be read from it.
const std::string kLongPathTwo =
    "area 2: SYSTEM2.BBS: error 5 during the CREATE FILEDIR$ routine: no NUL ends the path "
    "within its field (offsets 164 to 202): offset 202 holds byte 81 (Q), so the path is longer "
    "than the 38 characters a path can have: shorten the path to 38 characters at most";

// Areas 0 and 2 fail in different ways (no FILES.BBS; a path too long for
// its record), areas 1 and 3 have new files.
struct FourAreas {
  Board board;
  FourAreas() {
    board.SetAreaPath(0, "C:\\ZERO");
    // Z.ZIP would be new if area 0 could be swept. It keeps the counts honest: a total of 3 new
    // files shows that nothing was added for this area.
    board.PutFile("ZERO/Z.ZIP");
    board.SetAreaPath(1, "C:\\ONE");
    // Empty but present: a /B run needs the listing to exist, and without it area 1 would fail as
    // area 0 does.
    board.PutFile("ONE/FILES.BBS", "");
    board.PutFile("ONE/A.ZIP");
    // "C:\" and 36 letters make 39 characters, one too many. They fill the field to offset 202, so
    // the last Q stands where the NUL should be.
    board.SetAreaPath(2, "C:\\" + std::string(36, 'Q'));
    board.SetAreaPath(3, "C:\\THREE");
    // OLD.ZIP is already listed under its key, so only B.ZIP and C.ZIP are new here, and the old
    // line must still come first after a run.
    board.PutFile("THREE/FILES.BBS", NameKey("OLD.ZIP") + "here before\r\n");
    board.PutFile("THREE/OLD.ZIP");
    board.PutFile("THREE/B.ZIP");
    board.PutFile("THREE/C.ZIP");
  }
  // Takes the folder's name on drive C, such as "ONE", not the area's number.
  std::string Listing(const char* area) const {
    return ReadFile(board.drive_c() + "/" + area + "/FILES.BBS");
  }
  std::string log() const { return board.root() + "/quorvell.log"; }

  // A null setting leaves QUORVELL_AREA_ERRORS out of the environment, while "" sets it to an
  // empty value; the tests need both cases.
  RunOptions Cron(const char* setting) const {
    RunOptions options;
    options.empty_environment = true;
    options.environment["QUORVELL_LOG"] = log();
    if (setting) options.environment["QUORVELL_AREA_ERRORS"] = setting;
    return options;
  }
};

// What the check writes first on standard error for the Cron options: the
// settings not at their defaults, from the environment.
std::string CheckSettings(const FourAreas& t, const char* setting) {
  // The order matters, since callers compare the whole of standard error: the board's own
  // settings, then the log, then the area setting.
  std::string lines = t.board.CheckSettingLines() + "quorvell-check: setting QUORVELL_LOG=" +
                      t.log() + ", from the environment\n";
  // The default gets no line, whether unset or given as "stop". An unknown value such as "skip"
  // does get one, ahead of the complaint about it.
  if (setting && std::string_view(setting) != "stop")
    lines += "quorvell-check: setting QUORVELL_AREA_ERRORS=" + std::string(setting) +
             ", from the environment\n";
  return lines;
}

std::string BatchLine(const char* name) {
  return NameKey(name) + std::string(kBatchDescription) + "\r\n";
}

// The log's events, without their stamps, the duration masked as "D".
std::vector<std::string> Events(const std::string& log) {
  // The stamp is one unbroken word, then the program's name and a number in brackets; group 1 is
  // the event that follows.
  static const std::regex stamped(R"(\S+ quorv200\[\d+\]: (.*))");
  // Tied to the end of the event, so only a closing duration is masked: "exit status 1, 0.03 s"
  // becomes "exit status 1, D s".
  static const std::regex took(R"(, [0-9.]+ s$)");
  std::vector<std::string> events;
  for (const std::string& line : TextLines(log)) {
    std::smatch match;
    // A line of another form is dropped without a word, so a comparison of events does not show
    // it.
    if (!std::regex_match(line, match, stamped)) continue;
    std::string event = match[1];
    events.push_back(std::regex_replace(event, took, ", D s"));
  }
  return events;
}

TEST(AreaErrors, ContinuePassesOverTheFailedAreasAndTheOthersGetTheirLines) {
  FourAreas t;
  RunResult run = t.board.RunQuorv({"/B"}, t.Cron("continue"));
  EXPECT_EQ(run.exit_status, 1);
  // All four areas count as searched, the failed ones too; the three files are A.ZIP, B.ZIP and
  // C.ZIP.
  EXPECT_EQ(run.output, SummaryScreen(4, 3));
  EXPECT_EQ(run.errors, "quorv200: " + kMissingZero + "\nquorv200: " + kLongPathTwo +
                            "\nquorv200: areas 0 and 2 failed, and the sweep went on past them "
                            "(QUORVELL_AREA_ERRORS=continue)\n");
  EXPECT_EQ(t.Listing("ONE"), BatchLine("A.ZIP"));
  EXPECT_EQ(t.Listing("THREE"),
            NameKey("OLD.ZIP") + "here before\r\n" + BatchLine("B.ZIP") + BatchLine("C.ZIP"));
  // Passing over the area must not create the listing it lacks.
  EXPECT_FALSE(FileExists(t.board.drive_c() + "/ZERO/FILES.BBS"));
  std::vector<std::string> events = Events(ReadFile(t.log()));
  // Area 0 has its path line before its error, since it failed only on opening the listing. Area 2
  // has the error alone, as its path was never read.
  EXPECT_EQ(events,
            (std::vector<std::string>{
                "start: batch mode (/B), system folder " + t.board.system_dir(),
                "area 0: C:\\ZERO",
                "error: " + kMissingZero,
                "area 1: C:\\ONE",
                "area 1: added A.ZIP (description: batch text)",
                "error: " + kLongPathTwo,
                "area 3: C:\\THREE",
                "area 3: added B.ZIP (description: batch text)",
                "area 3: added C.ZIP (description: batch text)",
                "diagnostic: areas 0 and 2 failed, and the sweep went on past them "
                "(QUORVELL_AREA_ERRORS=continue)",
                "no configuration file for areas 4-99",
                "end: 4 areas searched, 3 new files found, exit status 1, D s",
            }));
}

TEST(AreaErrors, UnsetOrStopEndsTheRunAtTheFirstFailedArea) {
  // The cast gives every element the type const char*; a bare nullptr beside the strings would
  // leave the list without a single type. "STOP" and "" must act as stop without a complaint.
  for (const char* setting : {static_cast<const char*>(nullptr), "stop", "STOP", ""}) {
    SCOPED_TRACE(setting ? setting : "unset");
    FourAreas t;
    RunResult run = t.board.RunQuorv({"/B"}, t.Cron(setting));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, CantFindScreen("C:\\ZERO\\FILES.BBS"));
    EXPECT_EQ(run.errors, "quorv200: " + kMissingZero + "\n");
    // Area 1 had a file to add, so its empty listing shows that the sweep never got past area 0.
    EXPECT_EQ(t.Listing("ONE"), "");
    EXPECT_EQ(t.Listing("THREE"), NameKey("OLD.ZIP") + "here before\r\n");
  }
}

TEST(AreaErrors, AnUnknownValueIsSaidOnceAndStopHolds) {
  FourAreas t;
  RunResult run = t.board.RunQuorv({"/B"}, t.Cron("skip"));
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, CantFindScreen("C:\\ZERO\\FILES.BBS"));
  // The whole text is compared, so the complaint must come once, before the area's error.
  EXPECT_EQ(run.errors,
            "quorv200: QUORVELL_AREA_ERRORS=skip is not a known setting (only stop and continue "
            "are); stop holds\nquorv200: " + kMissingZero + "\n");
}

TEST(AreaErrors, AFailureEveryAreaWouldMeetStillEndsTheRun) {
  // An empty COMSPEC is no area's own.
  FourAreas t;
  RunOptions options = t.Cron("continue");
  options.environment["COMSPEC"] = "";
  RunResult run = t.board.RunQuorv({"/B"}, options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, ErrorNumberScreen(5, "CREATE NEWFILE.~~~"));
  // Area 0 also lacks its FILES.BBS, yet COMSPEC is what gets reported: the run meets that failure
  // first. No closing line about failed areas follows, because the sweep did not go on.
  EXPECT_EQ(run.errors,
            "quorv200: area 0: COMSPEC: error 5 during the CREATE NEWFILE.~~~ routine: it is set "
            "but empty: set COMSPEC to the interpreter's path, or unset it\n");
  EXPECT_EQ(t.Listing("ONE"), "");
}

TEST(AreaErrors, LinesAppendedBeforeAnAreaFailedStayAndAreCounted) {
  // Area 1's second line meets a full disk: its first stays, whole, and
  // counts; area 2 goes on.
  Board board;
  board.SetAreaPath(1, "C:\\ONE");
  board.PutFile("ONE/FILES.BBS", "");
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) board.PutFile(std::string("ONE/") + name);
  board.SetAreaPath(2, "C:\\TWO");
  board.PutFile("TWO/FILES.BBS", "");
  board.PutFile("TWO/D.ZIP");
  RunOptions options;
  options.environment["QUORVELL_AREA_ERRORS"] = "continue";
  // The fault strikes the second append, B.ZIP's line, after part of it is written.
  RunResult run = RunFaultBuild(board, {"/B"}, "append-write:2:partial", options);
  EXPECT_EQ(run.exit_status, 1);
  // Two areas have records, and the two files counted are A.ZIP from the failed area and D.ZIP
  // from the next.
  EXPECT_EQ(run.output, SummaryScreen(2, 2));
  EXPECT_EQ(run.errors,
            "quorv200: area 1: C:\\ONE\\FILES.BBS: error 61 during the PRINT DESCRIPT (BATCH) "
            "routine: the write did not complete (a full disk, or a limit on the file's size)\n"
            "quorv200: area 1 failed, and the sweep went on past it "
            "(QUORVELL_AREA_ERRORS=continue)\n");
  // Nothing of B.ZIP's broken line may remain, and C.ZIP is not tried once the area has failed.
  EXPECT_EQ(ReadFile(board.drive_c() + "/ONE/FILES.BBS"), BatchLine("A.ZIP"));
  EXPECT_EQ(ReadFile(board.drive_c() + "/TWO/FILES.BBS"), BatchLine("D.ZIP"));
}

TEST(AreaErrors, TheCheckSaysWhetherTheRunStopsOrGoesOn) {
  struct Case {
    const char* setting;
    // The report lines under areas 0 and 2, the only ones that change with the setting.
    std::string zero, two;
  } cases[] = {
      {nullptr,
       "  missing: there is no FILES.BBS, so a /B run stops here with \"Can't find "
       "C:\\ZERO\\FILES.BBS\": create it, empty",
       "  stop: a /B run stops here with \"Error Number 5 has occurred during the CREATE "
       "FILEDIR$ routine!\": no NUL ends the path within its field (offsets 164 to 202): offset "
       "202 holds byte 81 (Q), so the path is longer than the 38 characters a path can have: "
       "shorten the path to 38 characters at most"},
      {"continue",
       "  missing: there is no FILES.BBS, so a /B run gives up this area on \"Can't find "
       "C:\\ZERO\\FILES.BBS\" and goes on with the next (QUORVELL_AREA_ERRORS=continue): create "
       "it, empty",
       "  stop: a /B run gives up this area on \"Error Number 5 has occurred during the CREATE "
       "FILEDIR$ routine!\" and goes on with the next (QUORVELL_AREA_ERRORS=continue): no NUL "
       "ends the path within its field (offsets 164 to 202): offset 202 holds byte 81 (Q), so "
       "the path is longer than the 38 characters a path can have: shorten the path to 38 "
       "characters at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    FourAreas t;
    RunResult check = t.board.RunCheck(t.Cron(c.setting));
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.errors, CheckSettings(t, c.setting));
    // Even under stop the check reports the areas after the first failure. The 5 findings are the
    // two failures and the three new files.
    EXPECT_EQ(TextLines(check.output),
              (std::vector<std::string>{
                  "area 0: C:\\ZERO",
                  c.zero,
                  "area 1: C:\\ONE",
                  "  new: A.ZIP, not listed",
                  "area 2",
                  c.two,
                  "area 3: C:\\THREE",
                  "  new: B.ZIP, not listed",
                  "  new: C.ZIP, not listed",
                  "4 areas checked, 0 with empty paths, 96 without configuration files: "
                  "5 findings, 3 files a /B run would add",
              }));
  }
}

TEST(AreaErrors, TheCheckSaysAValueItDoesNotTakeAndChecksAsStop) {
  FourAreas t;
  RunResult check = t.board.RunCheck(t.Cron("skip"));
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.errors,
            CheckSettings(t, "skip") +
                "quorvell-check: QUORVELL_AREA_ERRORS=skip is not a known setting (only stop and "
                "continue are); stop holds\n");
  // Only the wording of stop matters here, so a part of the report is enough.
  EXPECT_NE(check.output.find("a /B run stops here with \"Can't find C:\\ZERO\\FILES.BBS\""),
            std::string::npos)
      << check.output;
}

}  // namespace
}  // namespace quorvell::testing
