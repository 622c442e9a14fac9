// Every stop of a run, as cron runs it (an empty environment, no terminal,
// standard output thrown away): one line on standard error naming the area,
// the file, the error and the host's reason, the same text in the run log,
// the final screen text unchanged; and quorvell-check, run by the same user,
// predicting each of them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "support/board.h"
#include "support/emulation.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// The events of a run log, without their stamps.
std::vector<std::string> LogEvents(const std::string& log) {
  // Compiled once and kept between calls. The stamp may hold no blank, and the group captures what
  // follows the process number and ": ".
  static const std::regex stamped(R"(\S+ quorv200\[\d+\]: (.*))");
  std::vector<std::string> events;
  for (const std::string& line : TextLines(log)) {
    std::smatch match;
    // A line that does not fit is reported with its text but does not end the loop. Its group is
    // then unmatched, so an empty string joins the events and the later comparisons still run.
    EXPECT_TRUE(std::regex_match(line, match, stamped)) << line;
    events.push_back(match[1]);
  }
  return events;
}

// The log's failure events, without "error: ".
std::vector<std::string> LoggedErrors(const std::string& log) {
  std::vector<std::string> errors;
  // "error: " is 7 characters long, so substr(7) leaves the bare text that standard error shows
  // after "quorv200: ". Other events are passed over.
  for (const std::string& event : LogEvents(log))
    if (event.starts_with("error: ")) errors.push_back(event.substr(7));
  return errors;
}

// A record of 164 bytes of settings, `path` and a NUL, with `byte` put at
// `offset`.
std::string RecordWith(std::string_view path, std::size_t offset, char byte) {
  // The byte replaces one, so the record keeps its length. Offset 163 is the last byte of the
  // settings; offset 167 is the fourth byte of the path, the F of C:\FILES. The offset must lie
  // within the record, since operator[] does not check it.
  std::string record = ConfigRecord(path);
  record[offset] = byte;
  return record;
}

// One way to make a run stop, with the texts it must give. The cause lies in what `make` does to
// the board, in `environment`, or in both. ExpectStop does not call `make`; its caller must do
// that first.
struct Stop {
  const char* what;
  std::function<void(Board&)> make;
  std::string screen;       // the final screen text
  std::string line;         // on standard error, after "quorv200: "
  std::string finding;      // the check's finding for the area
  std::map<std::string, std::string> environment = {};
  // Only a program that fails to start shows it.
  bool needs_spawn_errors = false;
};

// Area 0 is C:\UP, holding NEW.ZIP and an empty FILES.BBS, unless a case
// breaks it.
void UsualArea(Board& board) {
  // The area itself has nothing wrong with it, so the COMSPEC cases, which use this as it stands,
  // stop because of their environment.
  board.SetAreaPath(0, "C:\\UP");
  board.PutFile("UP/NEW.ZIP");
  board.PutFile("UP/FILES.BBS", "");
}

// The reference that closes the messages about a malformed record, kept in one place because the
// expected line and the expected finding both quote it.
const char kRecords[] = "AREA RECORDS in quorv200(1)";

// The screen for a record that cannot be read: error 5 where the path cannot be taken from it,
// error 62 where it ends before its first byte.
std::string RecordStop(int error) { return ErrorNumberScreen(error, "CREATE FILEDIR$"); }

// The two leading blanks matter: FindingsOfArea0 takes a line as a finding of the area by them,
// and ExpectStop compares the whole line.
std::string StopFinding(const std::string& screen_line, const std::string& why) {
  return "  stop: a /B run stops here with \"" + screen_line + "\": " + why;
}

// Builds the sentence that RecordStop's screen shows for the same error, so a row must give both
// the same number, such as 62 for an empty record.
std::string RecordFinding(int error, const std::string& why) {
  return StopFinding("Error Number " + std::to_string(error) +
                         " has occurred during the CREATE FILEDIR$ routine!",
                     why);
}

// `root` goes into the texts and the environment of the missing interpreter's row and changes
// nothing else. The number and order of the rows do not depend on it, which ExpectRootStops relies
// on.
std::vector<Stop> RootStops(const std::string& root) {
  // 3 + 36 = 39 characters, one more than a path can have. They fill offsets 164 to 202, leaving
  // no room for the NUL, so offset 202 holds a Q, byte 81.
  const std::string q39 = "C:\\" + std::string(36, 'Q');
  // The settings alone, without path or NUL, for records of an exact length: the first 100 bytes
  // end before the path's field, and all 164 with the 5 characters of C:\UP make 169 bytes without
  // a NUL.
  const std::string settings = ConfigRecord("").substr(0, 164);
  // A std::string, because the rows join it to literals with +, which two character arrays do not
  // allow.
  const std::string records = kRecords;
  // The values follow the order of Stop's fields. Apart from the first row, the reason after
  // "routine: " is repeated word for word in the finding, so a change of wording must be made in
  // both. The lambdas capture strings by value because they are called after this function has
  // returned.
  return {
      {"missing FILES.BBS",
       [](Board& b) {
         // UsualArea without its FILES.BBS. NEW.ZIP is there, so the area's folder exists and the
         // listing is the one thing absent.
         b.SetAreaPath(0, "C:\\UP");
         b.PutFile("UP/NEW.ZIP");
       },
       CantFindScreen("C:\\UP\\FILES.BBS"),
       "area 0: C:\\UP\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: no such file: "
       "create it, empty, to start the area's listing",
       "  missing: there is no FILES.BBS, so a /B run stops here with \"Can't find "
       "C:\\UP\\FILES.BBS\": create it, empty"},
      {"a path of 39 characters", [q39](Board& b) { b.SetAreaPath(0, q39); }, RecordStop(5),
       "area 0: SYSTEM.BBS: error 5 during the CREATE FILEDIR$ routine: no NUL ends the path "
       "within its field (offsets 164 to 202): offset 202 holds byte 81 (Q), so the path is "
       "longer than the 38 characters a path can have: shorten the path to 38 characters at most",
       RecordFinding(5, "no NUL ends the path within its field (offsets 164 to 202): offset 202 "
                        "holds byte 81 (Q), so the path is longer than the 38 characters a path "
                        "can have: shorten the path to 38 characters at most")},
      {"a CR among the settings",
       [](Board& b) { b.SetAreaRecord(0, RecordWith("C:\\UP", 57, '\r')); }, RecordStop(5),
       "area 0: SYSTEM.BBS: error 5 during the CREATE FILEDIR$ routine: offset 57 holds byte 13 "
       "(CR), which ends the record's first line before the path's field at offset 164: the "
       "settings before offset 164 may hold no CR and no byte 26 (" + records + ")",
       RecordFinding(5, "offset 57 holds byte 13 (CR), which ends the record's first line "
                        "before the path's field at offset 164: the settings before offset 164 "
                        "may hold no CR and no byte 26 (" + records + ")")},
      {"a 26 just before the path",
       [](Board& b) { b.SetAreaRecord(0, RecordWith("C:\\UP", 163, '\x1a')); }, RecordStop(5),
       "area 0: SYSTEM.BBS: error 5 during the CREATE FILEDIR$ routine: offset 163 holds byte 26 "
       "(the end-of-file mark), which ends the record's first line before the path's field at "
       "offset 164: the settings before offset 164 may hold no CR and no byte 26 (" + records +
           ")",
       RecordFinding(5, "offset 163 holds byte 26 (the end-of-file mark), which ends the "
                        "record's first line before the path's field at offset 164: the "
                        "settings before offset 164 may hold no CR and no byte 26 (" + records +
                            ")")},
      {"a CR inside the path",
       [](Board& b) { b.SetAreaRecord(0, RecordWith("C:\\FILES", 167, '\r')); }, RecordStop(5),
       "area 0: SYSTEM.BBS: error 5 during the CREATE FILEDIR$ routine: offset 167 holds byte 13 "
       "(CR), which ends the record's first line inside the path's field, before any NUL: a path "
       "may hold no CR and no byte 26 (" + records + ")",
       RecordFinding(5, "offset 167 holds byte 13 (CR), which ends the record's first line "
                        "inside the path's field, before any NUL: a path may hold no CR and no "
                        "byte 26 (" + records + ")")},
      {"a record shorter than the path's start",
       [settings](Board& b) { b.SetAreaRecord(0, settings.substr(0, 100)); }, RecordStop(5),
       "area 0: SYSTEM.BBS: error 5 during the CREATE FILEDIR$ routine: the record is 100 bytes "
       "long and ends before the path's field at offset 164: make the record again (" + records +
           ")",
       RecordFinding(5, "the record is 100 bytes long and ends before the path's field at "
                        "offset 164: make the record again (" + records + ")")},
      {"a record ending in its path",
       [settings](Board& b) { b.SetAreaRecord(0, settings + "C:\\UP"); }, RecordStop(5),
       "area 0: SYSTEM.BBS: error 5 during the CREATE FILEDIR$ routine: the record is 169 bytes "
       "long and ends inside the path's field, before any NUL: end the path with a NUL (" +
           records + ")",
       RecordFinding(5, "the record is 169 bytes long and ends inside the path's field, before "
                        "any NUL: end the path with a NUL (" + records + ")")},
      {"an empty record", [](Board& b) { b.SetAreaRecord(0, ""); }, RecordStop(62),
       "area 0: SYSTEM.BBS: error 62 during the CREATE FILEDIR$ routine: the record is empty: "
       "make the record again (" + records + ")",
       RecordFinding(62, "the record is empty: make the record again (" + records + ")")},
      {"a record that begins with a 26",
       [](Board& b) { b.SetAreaRecord(0, "\x1a" + ConfigRecord("C:\\UP")); }, RecordStop(62),
       "area 0: SYSTEM.BBS: error 62 during the CREATE FILEDIR$ routine: offset 0 holds byte 26 "
       "(the end-of-file mark), which ends the record before its first byte: make the record "
       "again (" + records + ")",
       RecordFinding(62, "offset 0 holds byte 26 (the end-of-file mark), which ends the record "
                         "before its first byte: make the record again (" + records + ")")},
      {"an empty COMSPEC", UsualArea, ErrorNumberScreen(5, "CREATE NEWFILE.~~~"),
       "area 0: COMSPEC: error 5 during the CREATE NEWFILE.~~~ routine: it is set but empty: set "
       "COMSPEC to the interpreter's path, or unset it",
       StopFinding("Error Number 5 has occurred during the CREATE NEWFILE.~~~ routine!",
                   "it is set but empty: set COMSPEC to the interpreter's path, or unset it"),
       {{"COMSPEC", ""}}},
      {"a COMSPEC program that is not there", UsualArea, CantFindScreen(""),
       "area 0: COMSPEC " + root + "/COMMAND.COM: error 53 during the CREATE NEWFILE.~~~ routine: "
       "no such command interpreter: set COMSPEC to the interpreter's path, or unset it",
       StopFinding("Can't find ", "no such command interpreter: set COMSPEC to the "
                                  "interpreter's path, or unset it"),
       {{"COMSPEC", root + "/COMMAND.COM"}},
       true},
      {"a folder in the listing file's place",
       [](Board& b) {
         // The area is in order; what stands in the way is a folder bearing the listing file's
         // name. That gives error 75, while a system folder the user cannot write gives error 53
         // for the same name.
         UsualArea(b);
         MakeFolders(b.system_dir() + "/~~~~~~~~.~~~");
       },
       ErrorNumberScreen(75, "CREATE NEWFILE.~~~"),
       "area 0: ~~~~~~~~.~~~: error 75 during the CREATE NEWFILE.~~~ routine: a folder in its "
       "place: remove it, or give the run's user write access to the system folder",
       StopFinding("Error Number 75 has occurred during the CREATE NEWFILE.~~~ routine!",
                   "a folder in its place: remove it, or give the run's user write access to "
                   "the system folder")},
  };
}

// The options of a run from cron: nothing in the environment but what the
// crontab sets.
RunOptions FromCron(const Board& board, const std::string& log,
                    const std::map<std::string, std::string>& settings) {
  // `settings` is copied in first and the fixed variables are assigned after it, so a case cannot
  // redirect the drive, the log or the time zone by naming them.
  RunOptions options;
  options.empty_environment = true;
  options.working_directory = board.system_dir();
  options.environment = settings;
  options.environment["QUORVELL_DRIVE_C"] = board.drive_c();
  options.environment["QUORVELL_LOG"] = log;
  options.environment["TZ"] = "UTC";
  // The test is for the name, not the value: a COMSPEC set to "" counts as set and reaches the
  // program empty, which is the case of its own in RootStops. Without a setting it is explicitly
  // unset.
  if (!settings.count("COMSPEC")) options.unset.push_back("COMSPEC");
  return options;
}

// The report's lines for area 0, without the area's own line.
std::vector<std::string> FindingsOfArea0(const std::string& report) {
  // Area 0 must come first in the report. Its own line is skipped, and the findings end at the
  // first line that is not indented by two blanks. An empty report gives no findings, as index 1
  // is already past its end.
  std::vector<std::string> findings;
  std::vector<std::string> lines = TextLines(report);
  for (std::size_t i = 1; i < lines.size() && lines[i].starts_with("  "); ++i)
    findings.push_back(lines[i]);
  return findings;
}

// Runs `command_of(program)` for a stop: once as cron would (output thrown
// away), once keeping the final screen text; then the check.
void ExpectStop(const Stop& stop, Board& board, const std::string& log,
                const std::function<RunResult(const std::string& program, const RunOptions&)>&
                    run_program) {
  // Puts the case's name into each failure below, since the same checks run for many stops.
  SCOPED_TRACE(stop.what);
  RunOptions options = FromCron(board, log, stop.environment);
  // With standard output discarded, the line on standard error and the log are all that is left to
  // tell of the stop.
  options.discard_output = true;
  RunResult cron = run_program("quorv200", options);
  EXPECT_EQ(cron.exit_status, 1);
  EXPECT_EQ(cron.errors, "quorv200: " + stop.line + "\n");
  // Read before the second run, which is given the same log. Exactly one error event may be there,
  // equal to the line on standard error without its "quorv200: "; events of other kinds are
  // allowed.
  EXPECT_EQ(LoggedErrors(ReadFile(log)), std::vector<std::string>{stop.line});

  // The board is not reset, so this also shows that whatever the first run left behind does not
  // change the stop: the status and the error line must come out the same.
  options.discard_output = false;
  RunResult kept = run_program("quorv200", options);
  EXPECT_EQ(kept.exit_status, 1);
  EXPECT_EQ(kept.output, stop.screen);
  EXPECT_EQ(kept.errors, cron.errors);

  // The same options go to the check, so it meets the same COMSPEC, drive and user as the run
  // whose stop it has to predict. Exit status 1 is expected here too.
  RunResult check = run_program("quorvell-check", options);
  EXPECT_EQ(check.exit_status, 1) << check.errors;
  std::vector<std::string> findings = FindingsOfArea0(check.output);
  // Membership is enough: the check may report more about area 0, but the expected finding must be
  // there as a whole line.
  EXPECT_NE(std::find(findings.begin(), findings.end(), stop.finding), findings.end())
      << check.output;
}

// The stops whose `needs_spawn_errors` is `spawn_errors`, each on a board of
// its own.
void ExpectRootStops(bool spawn_errors) {
  // An empty root serves for counting, as the number of rows is the same for every root.
  const std::size_t count = RootStops("").size();
  for (std::size_t i = 0; i < count; ++i) {
    // A new board for each row, so that no damage carries over to the next. The rows are built
    // again each time because the root is not known until the board exists.
    Board board;
    // A missing COMSPEC program lies in the board's root.
    const Stop stop = RootStops(board.root())[i];
    if (stop.needs_spawn_errors != spawn_errors) continue;
    // The damage must be done before ExpectStop, which runs the programs on the board as it finds
    // it.
    stop.make(board);
    const std::string log = board.root() + "/quorvell.log";
    ExpectStop(stop, board, log, [&](const std::string& program, const RunOptions& options) {
      std::vector<std::string> arguments;
      // quorv200 gets /B; the check is run without arguments.
      if (program == "quorv200") arguments.push_back("/B");
      return testing::Run(InstalledBinary(program), arguments, options);
    });
  }
}

// Covers the rows of RootStops that do not depend on a program failing to start, the empty COMSPEC
// among them.
TEST(FailureLines, EachStopGivesOneLineTheSameInTheLogAndTheCheckPredictsIt) {
  ExpectRootStops(false);
}

TEST(FailureLines, AnInterpreterThatCannotStartGivesOneLineTheSameInTheLog) {
  SKIP_UNDER_EMULATION_FOR_SPAWN_ERRORS();
  // The missing interpreter has a test of its own so that skipping it leaves the other stops
  // covered.
  ExpectRootStops(true);
}

// A board another user may run on: every folder 0755 and file 0644, the
// system folder and area 0's FILES.BBS that user's to write, the log in a
// folder of its own.
struct BoardForNobody {
  // The members are set up by the constructor in an order that matters: files first, then the walk
  // that sets modes, then the exceptions to it.
  Board board;
  std::string bin, log;

  BoardForNobody() {
    UsualArea(board);
    // Copied before the walk below and kept under the board's root, where the other user is given
    // access.
    bin = CopyBinariesInto(board);
    namespace fs = std::filesystem;
    // This also takes the execute bit from the copied programs, which is given back below. The
    // walk does not visit the root itself, so that gets its mode separately.
    for (auto& entry : fs::recursive_directory_iterator(board.root()))
      chmod(entry.path().c_str(), entry.is_directory() ? 0755 : 0644);
    chmod(board.root().c_str(), 0755);
    for (const char* name : {"quorv200", "doscmd", "quorvell-check"})
      chmod((bin + "/" + name).c_str(), 0755);
    // Must come after the walk, which has just set this folder to 0755.
    chmod(board.system_dir().c_str(), 0777);
    // Made after the walk, so it needs its own mode. Being apart from the system folder, it stays
    // writable when a case closes that one, and the log can still be written.
    MakeFolders(board.root() + "/log");
    chmod((board.root() + "/log").c_str(), 0777);
    log = board.root() + "/log/quorvell.log";
    // Giving a file away takes root's rights, so the test must check for root before it builds one
    // of these.
    EXPECT_EQ(chown(files_bbs().c_str(), kNobody, kNobody), 0);
  }
  std::string files_bbs() const { return board.drive_c() + "/UP/FILES.BBS"; }

  RunResult AsNobody(const std::string& program, const RunOptions& options) const {
    std::vector<std::string> command = {bin + "/" + program};
    if (program == "quorv200") command.push_back("/B");
    // The qualified name is needed: inside this member a plain AsNobody would find the member
    // itself, not the helper that builds setpriv's arguments.
    return testing::Run(OnPath("setpriv"), testing::AsNobody(command), options);
  }
};

TEST(FailureLines, StopsOfAnUnprivilegedUserAndTheCheckRunAsThatUser) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the programs as another user";
  if (OnPath("setpriv").empty()) GTEST_SKIP() << "setpriv is not installed";
  {
    // A board with no case applied, to learn whether the other user can run the programs at all.
    // Status 1 is what lets the test go on; another status skips it. The braces remove this board
    // before the cases begin.
    BoardForNobody probe;
    RunOptions options = FromCron(probe.board, probe.log, {});
    if (probe.AsNobody("quorvell-check", options).exit_status != 1)
      GTEST_SKIP() << "the other user cannot run the programs from " << probe.board.root();
  }
  struct Case {
    // Its `make` is null in these cases and is not called; the one below takes its place because
    // it needs the BoardForNobody.
    Stop stop;
    std::function<void(BoardForNobody&)> make;
  } cases[] = {
      {{"FILES.BBS not writable by the run's user", nullptr,
        ErrorNumberScreen(75, "OPEN FILES.BBS #2"),
        "area 0: C:\\UP\\FILES.BBS: error 75 during the OPEN FILES.BBS #2 routine: permission "
        "denied: give the run's user write access to it",
        StopFinding("Error Number 75 has occurred during the OPEN FILES.BBS #2 routine!",
                    "permission denied: give the run's user write access to it")},
       [](BoardForNobody& b) {
         // The constructor gave the file to the other user, so it is taken back as well as made
         // read-only. Reading stays allowed, which is why the stop comes at OPEN FILES.BBS #2.
         ASSERT_EQ(chown(b.files_bbs().c_str(), 0, 0), 0);
         chmod(b.files_bbs().c_str(), 0444);
       }},
      {{"a system folder the run's user cannot write", nullptr, CantFindScreen("~~~~~~~~.~~~"),
        "area 0: ~~~~~~~~.~~~: error 53 during the OPEN NEWFILE.~~~ routine: File creation error "
        "(permission denied): give the run's user write access to the system folder",
        StopFinding("Can't find ~~~~~~~~.~~~",
                    "File creation error (permission denied): give the run's user write "
                    "access to the system folder")},
       [](BoardForNobody& b) { chmod(b.board.system_dir().c_str(), 0755); }},
      {{"another user's listing file in a sticky system folder", nullptr,
        ErrorNumberScreen(75, "CREATE NEWFILE.~~~"),
        "area 0: ~~~~~~~~.~~~: error 75 during the CREATE NEWFILE.~~~ routine: another user's "
        "file in a folder only its owners may remove from (sticky): remove it, or give the "
        "run's user write access to the system folder",
        StopFinding("Error Number 75 has occurred during the CREATE NEWFILE.~~~ routine!",
                    "another user's file in a folder only its owners may remove from (sticky): "
                    "remove it, or give the run's user write access to the system folder")},
       [](BoardForNobody& b) {
         // Written by the test, which runs as root, so the file belongs to root and not to the
         // user of the run.
         WriteFile(b.board.system_dir() + "/~~~~~~~~.~~~", "left by a run as root\r\n");
         // Mode 01777 lets anyone create files here, but the sticky bit leaves removal to the
         // owner of the file or folder and to root. The run can write the folder and still not
         // replace the file.
         chmod(b.board.system_dir().c_str(), 01777);
       }},
  };
  for (const Case& c : cases) {
    BoardForNobody b;
    // Applied after the constructor, whose modes and owners it overrides.
    c.make(b);
    // Taken after the case has changed the board and compared after both runs and the check, none
    // of which may alter the listing when the run stops.
    std::string before = ReadFile(b.files_bbs());
    ExpectStop(c.stop, b.board, b.log, [&](const std::string& program, const RunOptions& options) {
      return b.AsNobody(program, options);
    });
    EXPECT_EQ(ReadFile(b.files_bbs()), before) << c.stop.what;
  }
}

// Bytes from an area's path must not reach a terminal or the log raw: ESC comes out as \x1b and
// the line feed as \x0a, so the message stays on one line.
TEST(FailureLines, AnAreaPathWithControlBytesIsOneEscapedLine) {
  Board board;
  // An escape sequence that clears a terminal, and a line feed that would
  // start a forged line of its own.
  board.SetAreaPath(0, "C:\\UP\x1b[2J\nquorv200: forged");
  RunOptions options = FromCron(board, board.root() + "/quorvell.log", {});
  // Inside a TEST body a plain Run would find the member of gtest's own Test class, hence the
  // qualified name.
  RunResult run = testing::Run(InstalledBinary("quorv200"), {"/B"}, options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, ErrorNumberScreen(76, "CREATE NEWFILE.~~~"));
  const std::string line =
      "area 0: C:\\UP\\x1b[2J\\x0aquorv200: forged: error 76 during the CREATE NEWFILE.~~~ "
      "routine: it holds a blank, a control character or one of <>|\"+=;,[]*?, which no command "
      "can carry: move the area to a folder whose path has none of them";
  // The comparison covers all of standard error, so a second line made from the path would fail
  // it.
  EXPECT_EQ(run.errors, "quorv200: " + line + "\n");
  EXPECT_EQ(LoggedErrors(ReadFile(board.root() + "/quorvell.log")), std::vector<std::string>{line});
  // A path that spells the same bytes out is told from the one that holds
  // them.
  Board spelled;
  // Here the backslash, x and digits are ordinary characters. The path is refused all the same,
  // for its blank and its [.
  spelled.SetAreaPath(0, "C:\\UP\\x1b[2J\\x0aquorv200: forged");
  RunResult other = testing::Run(InstalledBinary("quorv200"), {"/B"},
                        FromCron(spelled, spelled.root() + "/quorvell.log", {}));
  // A backslash that could be read as starting an escape is itself written as \x5c, giving \x5cx1b
  // where the real byte gives \x1b. The one in C:\UP stays as it is.
  EXPECT_EQ(other.errors,
            "quorv200: area 0: C:\\UP\\x5cx1b[2J\\x5cx0aquorv200: forged: error 76 during the "
            "CREATE NEWFILE.~~~ routine: it holds a blank, a control character or one of "
            "<>|\"+=;,[]*?, which no command can carry: move the area to a folder whose path has "
            "none of them\n");
}

}  // namespace
}  // namespace quorvell::testing
