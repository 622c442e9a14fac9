// The settings file, quorvell.ini, with the installed programs: every key
// taken from it, the environment over it, what it refuses, and files that
// are no settings file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/board.h"
#include "support/final_screens.h"

namespace quorvell::testing {
namespace {

// Options for a run whose drive C comes from the settings file alone.
RunOptions DrivesFromTheFile(std::map<std::string, std::string> environment = {}) {
  // The variable has to be removed, not just left alone, because the board's runs otherwise get
  // drive C from the environment. The environment wins over the file, so a [drives] key would then
  // never be put to the test.
  RunOptions options;
  options.environment = std::move(environment);
  options.unset.push_back("QUORVELL_DRIVE_C");
  return options;
}

// A board whose area 0, C:\UP, holds one listed and one new file.
struct SettingsBoard {
  // NEW.ZIP is the only file without a line in the listing, so a first run with default settings
  // reports one area and one new file. Tests that expect other counts add files of their own.
  SettingsBoard() {
    board.SetAreaPath(0, "C:\\UP");
    board.PutFile("UP/FILES.BBS", "OLD.ZIP      Listed\r\n");
    board.PutFile("UP/OLD.ZIP");
    board.PutFile("UP/NEW.ZIP");
  }
  // Writes into the system folder, where the programs look when QUORVELL_CONFIG is not set. The
  // name can be changed to try another spelling.
  void WriteSettings(const std::string& text, const std::string& name = "quorvell.ini") {
    WriteFile(board.system_dir() + "/" + name, text);
  }
  // Only reads from the board's root. A test has to point the log there itself, through the file
  // or the environment.
  std::string log(const std::string& name = "run.log") const {
    return ReadFile(board.root() + "/" + name);
  }
  Board board;
};

TEST(SettingsFileEndToEnd, EveryKeyIsTakenAndTheCheckSaysWhereEachCameFrom) {
  SettingsBoard area;
  // Both paths differ for each board, so the settings text and the expected lines are put together
  // from the same two values.
  const std::string c = area.board.drive_c(), log = area.board.root() + "/run.log";
  // Found blind to case, as the area records are.
  area.WriteSettings(
      "; every key, none at its default\n"
      "[drives]\n"
      "C = " + c + "\n"
      "d = /mnt/cdrom\n"
      "[run]\n"
      "log = " + log + "\n"
      "interpreter_seconds = 120\n"
      "area_errors = continue\n"
      "lock_seconds = 5\n"
      "[descriptions]\n"
      "sources = diz\n"
      "archive_seconds = 30\n"
      "[uploads]\n"
      "ignore = *.TMP\n"
      "skip_empty = yes\n"
      "settle_seconds = 0 ; at its default: not said\n",
      "Quorvell.Ini");
  // Drive C is unset and nothing else is given, so each value reported below can only have come
  // from the file.
  RunResult check = area.board.RunCheck(DrivesFromTheFile());
  EXPECT_EQ(check.errors, "quorvell-check: setting QUORVELL_DRIVE_C=" + c +
                              ", from QUORVELL.INI line 3\n"
                              "quorvell-check: setting QUORVELL_DRIVE_D=/mnt/cdrom, from "
                              "QUORVELL.INI line 4\n"
                              "quorvell-check: setting QUORVELL_LOG=" + log +
                              ", from QUORVELL.INI line 6\n"
                              "quorvell-check: setting QUORVELL_INTERPRETER_SECONDS=120, from "
                              "QUORVELL.INI line 7\n"
                              "quorvell-check: setting QUORVELL_AREA_ERRORS=continue, from "
                              "QUORVELL.INI line 8\n"
                              "quorvell-check: setting QUORVELL_LOCK_SECONDS=5, from "
                              "QUORVELL.INI line 9\n"
                              "quorvell-check: setting QUORVELL_DESCRIPTIONS=diz, from "
                              "QUORVELL.INI line 11\n"
                              "quorvell-check: setting QUORVELL_ARCHIVE_SECONDS=30, from "
                              "QUORVELL.INI line 12\n"
                              "quorvell-check: setting QUORVELL_IGNORE=*.TMP, from QUORVELL.INI "
                              "line 14\n"
                              "quorvell-check: setting QUORVELL_SKIP_EMPTY=yes, from "
                              "QUORVELL.INI line 15\n");
  // The report and its exit status are what the same settings in the
  // environment give.
  RunOptions environment;
  // The same values, given through the environment alone. QUORVELL_CONFIG names a file that does
  // not exist, which keeps the settings file in the system folder out of this check. Only the
  // report and the status are compared, since standard error names different sources.
  environment.environment = {{"QUORVELL_DRIVE_C", c},           {"QUORVELL_DRIVE_D", "/mnt/cdrom"},
                             {"QUORVELL_LOG", log},             {"QUORVELL_INTERPRETER_SECONDS", "120"},
                             {"QUORVELL_AREA_ERRORS", "continue"}, {"QUORVELL_LOCK_SECONDS", "5"},
                             {"QUORVELL_DESCRIPTIONS", "diz"},   {"QUORVELL_ARCHIVE_SECONDS", "30"},
                             {"QUORVELL_IGNORE", "*.TMP"},       {"QUORVELL_SKIP_EMPTY", "yes"},
                             {"QUORVELL_SETTLE_SECONDS", "0"},   {"QUORVELL_CONFIG", "/nonexistent"}};
  RunResult by_environment = area.board.RunCheck(environment);
  EXPECT_EQ(check.output, by_environment.output);
  EXPECT_EQ(check.exit_status, by_environment.exit_status);
  // The two comparisons above would also hold if both checks went wrong in the same way, so the
  // status itself is fixed as well.
  EXPECT_EQ(check.exit_status, 1);

  // The run goes by them: drive C, the log, the descriptions, a mask.
  area.board.PutFile("UP/UPLOAD.TMP");
  // UPLOAD.TMP is new too, so a count of one shows that the ignore mask was applied. With sources
  // = diz the run looks inside NEW.ZIP for a description, finds that it is no archive, says so and
  // falls back on the fixed text.
  RunResult run = area.board.RunQuorv({"/B"}, DrivesFromTheFile());
  EXPECT_EQ(run.output, SummaryScreen(1, 1)) << run.errors;
  EXPECT_EQ(run.errors,
            "quorv200: C:\\UP\\NEW.ZIP is not an archive; the fixed description is used\n");
  // No QUORVELL_LOG is set for this run, so the log exists only because of the file's log key.
  EXPECT_NE(area.log().find("area 0: added NEW.ZIP (description: batch text)"), std::string::npos)
      << area.log();
  EXPECT_NE(area.log().find("area 0: left out UPLOAD.TMP: ignored by *.TMP"), std::string::npos)
      << area.log();
}

TEST(SettingsFileEndToEnd, TheEnvironmentOverridesItsKeys) {
  SettingsBoard area;
  // Both values are chosen so that it shows when they win: with /nowhere as drive C the area's
  // folder could not be found, and file.log would appear in the board's root.
  area.WriteSettings("[drives]\nC = /nowhere\n[run]\nlog = " + area.board.root() +
                     "/file.log\n");
  RunOptions options;  // QUORVELL_DRIVE_C from the environment
  options.environment["QUORVELL_LOG"] = area.board.root() + "/environment.log";
  RunResult run = area.board.RunQuorv({"/B"}, options);
  EXPECT_EQ(run.output, SummaryScreen(1, 1)) << run.errors;
  // The overridden log must not even be created, let alone written.
  EXPECT_FALSE(FileExists(area.board.root() + "/file.log"));
  EXPECT_NE(area.log("environment.log").find("added NEW.ZIP"), std::string::npos);
  // The check names the source that won and says nothing of the two lines in the file that were
  // overridden.
  EXPECT_EQ(area.board.RunCheck(options).errors,
            area.board.CheckSettingLines() + "quorvell-check: setting QUORVELL_LOG=" +
                area.board.root() + "/environment.log, from the environment\n");
}

TEST(SettingsFileEndToEnd, DrivesOfTheFileReachAnInterpreterComspecNames) {
  SettingsBoard area;
  area.WriteSettings("[drives]\nC = " + area.board.drive_c() + "\n");
  // The interpreter is a separate program, and the environment given here holds no drive C. The
  // run has to hand on the mapping it read from the file, or doscmd could not find C:\UP.
  RunResult run = area.board.RunQuorv(
      {"/B"}, DrivesFromTheFile({{"COMSPEC", InstalledBinary("doscmd")}}));
  EXPECT_EQ(run.output, SummaryScreen(1, 1)) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The old line is kept as it was and the new one follows it, so the listing really came from the
  // folder named in the file.
  EXPECT_EQ(ReadFile(area.board.drive_c() + "/UP/FILES.BBS"),
            "OLD.ZIP      Listed\r\nNEW.ZIP      No description given at upload\r\n");
}

TEST(SettingsFileEndToEnd, UnknownSectionsAndKeysAndBadValuesAreOneLineEachAndKeepTheirDefaults) {
  SettingsBoard area;
  // An empty file shows which value of skip_empty holds: it is added under the default, no, and
  // would be left out under yes.
  area.board.PutFile("UP/EMPTY.ZIP", "");
  area.WriteSettings(
      "[drives]\n"
      "C = " + area.board.drive_c() + "\n"
      "[run]\n"
      "logfile = run.log\n"
      "[nightly]\n"
      "when = 03:30\n"
      "[uploads]\n"
      "skip_empty = perhaps\n"
      "settle_seconds = soon\n"
      "ignore = *.TMP\n"
      "this line is none\n");
  const std::vector<std::string> complaints = {
      "QUORVELL.INI line 4: [run] has no key logfile (its keys are log, interpreter_seconds, "
      "area_errors and lock_seconds); it is not read",
      "QUORVELL.INI line 5: there is no section [nightly] (there are [drives], [run], "
      "[descriptions] and [uploads]); the settings under it are not read",
      "QUORVELL.INI line 8: skip_empty = perhaps is not yes or no; the default, no, holds",
      "QUORVELL.INI line 9: settle_seconds = soon is not a whole number of seconds from 0 to "
      "1000000; the default, 0, holds",
      "QUORVELL.INI line 11: the line is no setting (key = value), section ([name]) or "
      "comment; it is not read",
  };
  // Both programs must give the same complaints, each under its own name, so the two expected
  // texts are built from one list.
  std::string run_errors, check_errors;
  for (const std::string& line : complaints) {
    run_errors += "quorv200: " + line + "\n";
    check_errors += "quorvell-check: " + line + "\n";
  }
  // The file's log key is misspelled and therefore not read, so the log has to come from the
  // environment. The check further down runs without it, which is why no QUORVELL_LOG line is
  // expected there.
  RunOptions options = DrivesFromTheFile({{"QUORVELL_LOG", area.board.root() + "/run.log"}});
  RunResult run = area.board.RunQuorv({"/B"}, options);
  // The empty file is added: skip_empty kept its default.
  EXPECT_EQ(run.output, SummaryScreen(1, 2));
  EXPECT_EQ(run.errors, run_errors);
  // The complaints must reach the run log as diagnostics too, and not just standard error.
  for (const std::string& line : complaints)
    EXPECT_NE(area.log().find("diagnostic: " + line), std::string::npos) << line;
  RunResult check = area.board.RunCheck(DrivesFromTheFile());
  // The complaints come first, then the settings in force. skip_empty and settle_seconds fell back
  // on their defaults and so are not listed.
  EXPECT_EQ(check.errors, check_errors +
                              "quorvell-check: setting QUORVELL_DRIVE_C=" +
                              area.board.drive_c() + ", from QUORVELL.INI line 2\n"
                              "quorvell-check: setting QUORVELL_IGNORE=*.TMP, from QUORVELL.INI "
                              "line 10\n");
}

TEST(SettingsFileEndToEnd, WhatIsNoRegularFileIsRefusedWithOneLineAndNeverWaitedOn) {
  SettingsBoard area;
  std::string fifo = area.board.system_dir() + "/QUORVELL.INI";
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. A
  // program that simply opened its settings file would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string no_file =
      "the settings file QUORVELL.INI cannot be read: not a regular file; no setting is taken "
      "from it";
  RunOptions options;
  // Turns such a hang into a failed check of timed_out instead of a test that never ends.
  options.timeout_seconds = 20;
  RunResult run = area.board.RunQuorv({"/B"}, options);
  EXPECT_FALSE(run.timed_out);
  // The run goes on with its defaults and drive C from the environment. It also lists NEW.ZIP, so
  // the later runs on this board find nothing new unless a file is added.
  EXPECT_EQ(run.output, SummaryScreen(1, 1));
  EXPECT_EQ(run.errors, "quorv200: " + no_file + "\n");
  RunResult check = area.board.RunCheck(options);
  EXPECT_FALSE(check.timed_out);
  EXPECT_EQ(check.errors, "quorvell-check: " + no_file + "\n" + area.board.CheckSettingLines());

  // QUORVELL_CONFIG names the file instead: a device, a file that is not
  // there, and one elsewhere, which is read in place of the system folder's.
  struct Case {
    std::string config;
    std::string errors;
  } cases[] = {
      {"/dev/zero",
       "quorv200: the settings file /dev/zero cannot be read: not a regular file; no setting is "
       "taken from it\n"},
      {area.board.root() + "/none.ini",
       "quorv200: the settings file " + area.board.root() +
           "/none.ini cannot be read: no such file; no setting is taken from it\n"},
  };
  // The FIFO is still in the system folder during these runs. Each expected text is the whole of
  // standard error, so a complaint about QUORVELL.INI as well would fail the test. Reading
  // /dev/zero to its end would never finish, hence the copied time limit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    RunOptions named = options;
    named.environment["QUORVELL_CONFIG"] = c.config;
    RunResult result = area.board.RunQuorv({"/B"}, named);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.errors, c.errors);
  }
  // Kept so that the last run can be shown to leave the listing as it is.
  const std::string listing = ReadFile(area.board.drive_c() + "/UP/FILES.BBS");
  area.board.PutFile("UP/LATER.TMP");
  WriteFile(area.board.root() + "/board.ini", "[uploads]\nignore = *.TMP\n");
  RunOptions elsewhere = options;
  elsewhere.environment["QUORVELL_CONFIG"] = area.board.root() + "/board.ini";
  // LATER.TMP is new, so no new files means that the mask in board.ini was read. The empty
  // standard error shows that the FIFO was passed over without a word.
  RunResult result = area.board.RunQuorv({"/B"}, elsewhere);
  EXPECT_EQ(result.output, SummaryScreen(1, 0));
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(ReadFile(area.board.drive_c() + "/UP/FILES.BBS"), listing);
}

TEST(SettingsFileEndToEnd, TheShippedExampleIsReadWithoutAComplaint) {
  SettingsBoard area;
  RunOptions options = DrivesFromTheFile();
  // The example is read from the source tree. Drive C is unset in the environment, as its value
  // would otherwise hide the one in the example.
  options.environment["QUORVELL_CONFIG"] = SourceDir() + "/examples/quorvell.ini";
  // Only the check is run, and the whole of its standard error is compared, so a complaint about
  // any line of the example would fail here.
  RunResult check = area.board.RunCheck(options);
  // Its one active key, drive C, names a folder this board does not have.
  EXPECT_EQ(check.errors, "quorvell-check: setting QUORVELL_DRIVE_C=/srv/bbs/c, from " +
                              SourceDir() + "/examples/quorvell.ini line 11\n");
}

TEST(SettingsFileEndToEnd, ARunKeptOffTheBoardSaysOneLineWhateverTheFileHolds) {
  SettingsBoard area;
  // On a free board this unknown key would bring a complaint. That makes it visible if the file's
  // complaints are printed before the run knows that it may work on the board.
  area.WriteSettings("[run]\nno_such_key = 1\n");
  int folder = open(area.board.system_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // The test holds the lock on the system folder in place of another run, and gives it up by
  // closing the descriptor once the run has ended.
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  RunResult run = area.board.RunQuorv({"/B"});
  close(folder);
  EXPECT_EQ(run.exit_status, 75);
  // One line in all, and the next check shows that it is the one about the held board, so the
  // complaint about no_such_key was not printed.
  EXPECT_EQ(TextLines(run.errors).size(), 1u) << run.errors;
  EXPECT_NE(run.errors.find("another run holds"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace quorvell::testing
