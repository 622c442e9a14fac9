// The run log (QUORVELL_LOG) of real runs of the installed program on the
// sample board.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/sample_board.h"

namespace quorvell::testing {
namespace {

// Both fields are text taken straight from the pattern's groups. The process id is only compared
// for equality, so it is not turned into a number.
struct LogLine {
  std::string pid;
  std::string event;
};

// The log's lines with their time masked; fails on a line without the stamp.
std::vector<LogLine> LogLines(const std::string& text) {
  // Group 1 is the process id and group 2 the whole event. The pattern wants a numeric zone offset
  // such as +02:00, so a stamp ending in Z would fail. It is static so that it is compiled once,
  // not at every call.
  static const std::regex stamped(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d quorv200\[(\d+)\]: (.*))");
  // EXPECT is used because a function that returns a value cannot use ASSERT. A line that does not
  // match is still pushed, with both fields empty, so the result has one entry for each line of
  // the text and the indexes the tests use stay aligned.
  std::vector<LogLine> lines;
  for (const std::string& line : TextLines(text)) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, stamped)) << line;
    lines.push_back({match[1], match[2]});
  }
  return lines;
}

// What a batch run on the sample board logs, the duration masked as "D".
std::vector<std::string> SampleBoardEvents(const Board& board, int new_files) {
  // The list is in the order of the sweep, since the tests compare it index by index. new_files is
  // both the number printed in the end line and the switch for the "added" lines. Only 0 and 4
  // give a consistent list, because any other value but 0 still yields the same four names, three
  // in area 0 and ARJ.EXE in area 5.
  std::vector<std::string> events = {
      "start: batch mode (/B), system folder " + board.system_dir(),
      "area 0: C:\\FILES\\UPLOADS",
      // Once each run.
      "area 0: left out \"A long file name.txt\": no DOS name, so DOS programs do not see it"};
  if (new_files) {
    for (const char* name : {"CHESS.ZIP", "README.", "TETRIS.ARC"})
      events.push_back(std::string("area 0: added ") + name + " (description: batch text)");
  }
  // Area 2 has an entry but no path, so it is logged and yet not counted: the 3 areas searched in
  // the end line are 0, 1 and 5. Area 1 never gets an "added" line, whatever new_files is.
  events.insert(events.end(), {"area 1: C:\\FILES\\GAMES\\", "area 2: path empty",
                               "area 5: ..\\c\\FILES\\UTILS"});
  if (new_files) events.push_back("area 5: added ARJ.EXE (description: batch text)");
  events.push_back("no configuration file for areas 3-4, 6-99");
  events.push_back("end: 3 areas searched, " + std::to_string(new_files) +
                   " new files found, exit status 0, D s");
  return events;
}

TEST(RunLog, EachRunOfTheSampleBoardAppendsItsEventsInOrder) {
  Board board;
  MakeSampleBoard(board);
  std::string log = board.root() + "/quorvell.log";
  // The log starts out empty and is read only after both runs, so a second run that truncated it
  // instead of appending would show as missing lines.
  WriteFile(log, "");
  RunOptions options;
  options.environment["QUORVELL_LOG"] = log;

  RunResult first = board.RunQuorv({"/B"}, options);
  RunResult second = board.RunQuorv({"/B"}, options);

  // The log changes nothing else the run shows.
  EXPECT_EQ(first.exit_status, 0) << first.errors;
  EXPECT_EQ(first.output, SummaryScreen(3, 4));
  EXPECT_EQ(first.errors, "");
  // The first run listed all four files, so the second finds none.
  EXPECT_EQ(second.output, SummaryScreen(3, 0));

  std::vector<LogLine> lines = LogLines(ReadFile(log));
  std::vector<std::string> expected = SampleBoardEvents(board, 4);
  const std::size_t first_run_lines = expected.size();
  std::vector<std::string> second_run = SampleBoardEvents(board, 0);
  expected.insert(expected.end(), second_run.begin(), second_run.end());
  // This must stop the test on a mismatch, since the loop below uses one index for both vectors.
  ASSERT_EQ(lines.size(), expected.size());
  // Anchored at the end, so only a closing duration is masked: "exit status 0, 0.042 s" becomes
  // "exit status 0, D s". Other events pass through unchanged.
  static const std::regex duration(R"(, \d+\.\d{3} s$)");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(std::regex_replace(lines[i].event, duration, ", D s"), expected[i]) << "line " << i;
    // Each run's lines carry its own process id.
    EXPECT_EQ(lines[i].pid, lines[i < first_run_lines ? 0 : first_run_lines].pid) << "line " << i;
  }
  // The check in the loop compares lines within a run only. It would also hold if both runs logged
  // one and the same id, so the two ids are compared here.
  EXPECT_NE(lines.front().pid, lines.back().pid);
}

TEST(RunLog, TheHelpScreenAndARunKeptOffTheBoardAreLoggedToo) {
  struct Case {
    const char* name;
    const char* argument;
    bool board_held;
    int exit_status;
    const char* mode;
  } cases[] = {
      {"help screen", "/H", false, 0, "help screen"},
      {"board held by another run", "/b", true, 75, "batch mode (/B)"},
  };
  static const std::regex duration(R"(, \d+\.\d{3} s$)");
  for (const Case& c : cases) {
    Board board;
    MakeSampleBoard(board);
    std::string log = board.root() + "/quorvell.log";
    RunOptions options;
    options.environment["QUORVELL_LOG"] = log;
    // The folder is opened in both cases but locked only in the second. The lock held by this test
    // plays the part of the other run, and O_CLOEXEC keeps the descriptor from passing to a
    // program started by exec.
    int held = open(board.system_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    if (c.board_held) {
      // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test.
      ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    }

    RunResult run = board.RunQuorv({c.argument}, options);
    // Closing the descriptor gives up the lock, so this has to wait until the run has ended.
    close(held);

    EXPECT_EQ(run.exit_status, c.exit_status) << c.name << run.errors;
    // The diagnostics are taken from what the run printed, with the program name up to the first
    // ": " cut off. The test therefore pins that the log and standard error agree, not how the
    // message is worded.
    std::vector<std::string> expected = {std::string("start: ") + c.mode + ", system folder " +
                                         board.system_dir()};
    // What the run said on standard error, in the log too.
    for (const std::string& line : TextLines(run.errors))
      expected.push_back("diagnostic: " + line.substr(line.find(": ") + 2));
    expected.push_back("end: 0 areas searched, 0 new files found, exit status " +
                       std::to_string(c.exit_status) + ", D s");
    // The events are masked before they are compared, since the duration in the end line differs
    // from run to run.
    std::vector<std::string> events;
    for (const LogLine& line : LogLines(ReadFile(log)))
      events.push_back(std::regex_replace(line.event, duration, ", D s"));
    EXPECT_EQ(events, expected) << c.name;
    // Without this count, a held board that produced no diagnostic at all would still match the
    // list built above. The held case needs start, one diagnostic and end; the help screen just
    // start and end.
    EXPECT_EQ(expected.size(), c.board_held ? 3u : 2u) << c.name << run.errors;
  }
}

TEST(RunLog, EachDiagnosticIsLoggedWhereTheRunMetIt) {
  Board board;
  MakeSampleBoard(board);
  // Area 0's listing saved by a Unix editor.
  std::string files_bbs = board.drive_c() + "/FILES/UPLOADS/FILES.BBS";
  std::string text = ReadFile(files_bbs);
  // Dropping every carriage return leaves lines that end in a bare line feed, and the test expects
  // exactly one diagnostic from a run on such a listing.
  std::erase(text, '\r');
  WriteFile(files_bbs, text);
  std::string log = board.root() + "/quorvell.log";
  RunOptions options;
  options.environment["QUORVELL_LOG"] = log;

  RunResult run = board.RunQuorv({"/B"}, options);

  const std::string prefix = "quorv200: ";
  // rfind with position 0 looks only at the start of the text, so this is a test for the prefix.
  // It must hold before the prefix is cut off below.
  ASSERT_EQ(run.errors.rfind(prefix, 0), 0u) << run.errors;
  // If the first line feed is also the last character, the text is exactly one line.
  ASSERT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one diagnostic: " << run.errors;
  // Leaves out the prefix and the closing line feed. For "quorv200: abc\n", 14 characters with a
  // prefix of 10, the length is 14 - 10 - 1 = 3, which is "abc".
  std::string finding = run.errors.substr(prefix.size(), run.errors.size() - prefix.size() - 1);
  std::vector<LogLine> lines = LogLines(ReadFile(log));
  // Index 4 is the highest one read below, so five lines are needed.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1].event, "area 0: C:\\FILES\\UPLOADS");
  EXPECT_EQ(lines[2].event,
            "area 0: left out \"A long file name.txt\": no DOS name, so DOS programs do not see it");
  // The place matters as much as the text: after the files left out of area 0 and before the first
  // file added to it, not gathered at the start or the end of the log.
  EXPECT_EQ(lines[3].event, "diagnostic: " + finding);
  EXPECT_EQ(lines[4].event, "area 0: added CHESS.ZIP (description: batch text)");
}

TEST(RunLog, EachHostFileLeftOutOfAnAreaIsNamedOncePerRunWithItsReason) {
  Board board;
  board.PutFile("UP/NEW.ZIP");
  board.PutFile("UP/a long name.zip");
  board.PutFile("UP/.hidden");
  WriteFile(board.Folder("UP") + "/FILES.BBS", "");
  // The target lies in the board's root, outside the folder mapped as drive C, so OUT.ZIP leads
  // out of the drives. IN.ZIP points to a file inside UP and must not be reported.
  std::string outside = board.root() + "/outside.zip";
  WriteFile(outside, "x");
  std::filesystem::create_symlink(outside, board.Folder("UP") + "/OUT.ZIP");
  std::filesystem::create_symlink(board.Folder("UP") + "/NEW.ZIP", board.Folder("UP") + "/IN.ZIP");
  // Two areas name the same folder.
  board.SetAreaPath(0, "C:\\UP");
  // The different case still names the same folder. Area 1 meets the same files again, yet the
  // expected lines name area 0 alone.
  board.SetAreaPath(1, "c:\\up");
  std::string log = board.root() + "/quorvell.log";
  RunOptions options;
  options.environment["QUORVELL_LOG"] = log;

  // The second round shows that "once" is meant for each run: the files are named again, although
  // an earlier run has reported them already.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("run " + std::to_string(round + 1));
    // Emptied before each run, because the log is appended to and the lines of round 1 would
    // otherwise be counted in round 2.
    WriteFile(log, "");
    RunResult run = board.RunQuorv({"/B"}, options);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::vector<std::string> left_out;
    for (const LogLine& line : LogLines(ReadFile(log)))
      if (line.event.find("left out") != std::string::npos) left_out.push_back(line.event);
    // A directory gives its entries in no fixed order, so the lines are sorted by byte value. That
    // puts "." before "O" and "O" before "a", the order of the expected list.
    std::sort(left_out.begin(), left_out.end());
    EXPECT_EQ(left_out, (std::vector<std::string>{
                            "area 0: left out \".hidden\": no DOS name, so DOS programs do not see it",
                            "area 0: left out \"OUT.ZIP\": a link that leads out of the mapped drives",
                            "area 0: left out \"a long name.zip\": no DOS name, so DOS programs do "
                            "not see it"}));
  }
}

// A run ended by a signal in the middle of the sweep, while its interpreter
// lists area 2 after areas 0 and 1 got their files.
TEST(RunLog, ARunThatASignalEndsWritesItsEndLine) {
  // The logged status is 128 plus the signal's number, the value a shell reports: SIGTERM is 15,
  // which gives 143, and SIGHUP is 1, which gives 129.
  struct Case {
    int signal_number;
    const char* name;
    int exit_status;
  } cases[] = {{SIGTERM, "SIGTERM", 143}, {SIGUSR1, "SIGUSR1", 138}, {SIGHUP, "SIGHUP", 129}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board;
    board.SetAreaPath(0, "C:\\A");
    board.SetAreaPath(1, "C:\\B");
    board.SetAreaPath(2, "C:\\C");
    for (const char* file : {"A/FILES.BBS", "B/FILES.BBS", "C/FILES.BBS"}) board.PutFile(file, "");
    for (const char* file : {"A/ONE.ZIP", "B/TWO.ZIP", "B/THREE.ZIP", "C/FOUR.ZIP"})
      board.PutFile(file);
    // This file is the script's sign that the listing of area 2 has begun. It lies outside the
    // area folders, so it cannot be taken for an upload.
    std::string listing = board.root() + "/listing-c";
    std::string interpreter = board.root() + "/interpreter";
    // The script looks at its third argument, the folder to list. For C:\C it creates the marker
    // and then turns into a long sleep, which holds the run in the middle of area 2. Any other
    // folder goes to doscmd with the arguments unchanged, so areas 0 and 1 are finished normally.
    WriteFile(interpreter, "#!/bin/sh\nif [ \"$3\" = 'C:\\C' ]; then : > '" + listing +
                               "'; exec sleep 60; fi\nexec '" + InstalledBinary("doscmd") +
                               "' \"$@\"\n");
    chmod(interpreter.c_str(), 0755);
    std::string log = board.root() + "/quorvell.log";
    RunOptions options;
    options.environment["QUORVELL_LOG"] = log;
    options.environment["COMSPEC"] = interpreter;

    pid_t run = board.StartQuorv({"/B"}, options);
    ASSERT_GT(run, 0);
    // Waits for up to 1000 times 10 ms, about 10 seconds. A signal sent before the marker exists
    // could hit the run in an earlier area and change the counts expected below.
    for (int tries = 0; tries < 1000 && !FileExists(listing); ++tries) usleep(10'000);
    ASSERT_TRUE(FileExists(listing)) << "area 2 was never listed";
    kill(run, c.signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    // The process must really die of the signal. The status in the log is only what a shell would
    // show for it, not a value passed to exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;

    std::vector<LogLine> lines = LogLines(ReadFile(log));
    ASSERT_FALSE(lines.empty());
    // Area 2 counts as searched because the run had entered it. The 3 new files are one from A and
    // two from B; FOUR.ZIP was never reached.
    const std::regex end(std::string("end: ended by ") + c.name +
                         ", 3 areas searched, 3 new files found, exit status " +
                         std::to_string(c.exit_status) + R"(, \d+\.\d{3} s)");
    EXPECT_TRUE(std::regex_match(lines.back().event, end)) << lines.back().event;
    EXPECT_EQ(lines.back().pid, lines.front().pid);
    // The line before the end line is the start of area 2, so nothing was logged for that area
    // between its start and the signal.
    EXPECT_EQ(lines[lines.size() - 2].event, "area 2: C:\\C");
    // The last line was checked above. This makes sure that no second end line stands earlier in
    // the log.
    long ends = std::count_if(lines.begin(), lines.end(),
                              [](const LogLine& line) { return line.event.rfind("end: ", 0) == 0; });
    EXPECT_EQ(ends, 1);
  }
}

// An unusable log is treated as a wrong setting: the run stops with status 1 before it does any
// work, and prints no summary. A log that fails only after it was opened is handled differently,
// as the next test shows.
TEST(RunLog, ALogThatCannotBeOpenedEndsTheRunBeforeAnyAreaIsTouched) {
  struct Case {
    const char* name;
    std::string log;
    const char* reason;
  } cases[] = {
      {"in a missing folder", "no-such-folder/quorvell.log", "No such file or directory"},
      {"a folder", ".", "Is a directory"},
  };
  for (const Case& c : cases) {
    Board board;
    MakeSampleBoard(board);
    // The snapshot is taken after the sample board is complete, so a difference later can only
    // come from the run.
    std::map<std::string, std::string> before = TreeOf(board.root());
    RunOptions options;
    options.environment["QUORVELL_LOG"] = c.log;

    RunResult run = board.RunQuorv({"/B"}, options);

    EXPECT_EQ(run.exit_status, 1) << c.name;
    EXPECT_EQ(run.output, "") << c.name;
    EXPECT_EQ(run.errors, "quorv200: cannot open the run log " + c.log + " (" + c.reason +
                              "): set QUORVELL_LOG to a file this user can append to\n")
        << c.name;
    // Not even the temporary listing: no area was visited.
    EXPECT_EQ(TreeOf(board.root()), before) << c.name;
  }
}

TEST(RunLog, ALogThatFailsLaterIsReportedAndTheWorkGoesOn) {
  // Opening /dev/full succeeds and every write to it fails for lack of space. This gets past the
  // check at opening and reaches the failure while logging.
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  Board board;
  MakeSampleBoard(board);
  RunOptions options;
  options.environment["QUORVELL_LOG"] = "/dev/full";

  RunResult run = board.RunQuorv({"/B"}, options);

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, SummaryScreen(3, 4));
  // The whole of standard error is compared, so the failure is reported once, although the run has
  // many events to log.
  EXPECT_EQ(run.errors,
            "quorv200: the run log /dev/full cannot be written (No space left on device); "
            "the run goes on without it\n");
}

TEST(RunLog, AnEmptySettingIsNoLog) {
  Board board;
  MakeSampleBoard(board);
  RunOptions options;
  // Set but empty has to mean the same as not set. If the empty name were opened as a file, the
  // run would end with status 1, as for any log that cannot be opened.
  options.environment["QUORVELL_LOG"] = "";

  RunResult run = board.RunQuorv({"/B"}, options);

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, SummaryScreen(3, 4));
}

}  // namespace
}  // namespace quorvell::testing
