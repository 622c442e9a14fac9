// Uploads as they arrive, run through the installed programs: files left
// out by masks, for being empty or still changing (each logged and reported
// by the check), and names listed the way board software lists them.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// The events of a run log without their stamps ("area 0: left out ...").
std::vector<std::string> Events(const std::string& log) {
  std::vector<std::string> events;
  for (const std::string& line : TextLines(log)) {
    // The stamp ends at the first "]: ", and the 3 skips those three characters. A line without
    // that mark is kept whole, so an unexpected line shows up in a comparison instead of
    // vanishing.
    std::size_t at = line.find("]: ");
    events.push_back(at == std::string::npos ? line : line.substr(at + 3));
  }
  return events;
}

// Matches `head` after the stamp is cut off and keeps log order and repeats. The tests rely on
// both: they compare whole vectors, and they count the same event twice after a second run.
std::vector<std::string> EventsStartingWith(const std::string& log, std::string_view head) {
  std::vector<std::string> found;
  for (const std::string& event : Events(log))
    if (event.starts_with(head)) found.push_back(event);
  return found;
}

// Picks the check's lines of the form "  left-out: A.TMP, ignored by *.TMP" and returns what
// follows the tag. The colon and blank are part of the match, so a longer tag that merely begins
// with `tag` is not taken.
std::vector<std::string> CheckLinesTagged(const RunResult& check, std::string_view tag) {
  std::vector<std::string> found;
  std::string head = "  " + std::string(tag) + ": ";
  for (const std::string& line : TextLines(check.output))
    if (line.starts_with(head)) found.push_back(line.substr(head.size()));
  return found;
}

// The names the run appended to `files_bbs` after `before`, as keys.
std::vector<std::string> Added(const std::string& before, const std::string& files_bbs) {
  std::vector<std::string> gained;
  // EXPECT_TRUE records a failure and goes on, so the caller still gets whatever was gathered in
  // `gained`.
  EXPECT_TRUE(GainedWholeBatchLines(before, files_bbs, &gained));
  return gained;
}

// Sets the access and the modification time alike, to a whole second. ASSERT_EQ needs a function
// returning void, and on failure it leaves only this helper; the calling test carries on.
void SetModified(const std::string& path, std::time_t when) {
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// One area, C:\UP, with an empty FILES.BBS; runs log to the board's run.log.
struct UploadArea {
  UploadArea() {
    board.SetAreaPath(0, "C:\\UP");
    board.PutFile("UP/FILES.BBS", "");
  }
  std::string Path(const std::string& name) const { return board.drive_c() + "/UP/" + name; }
  std::string files_bbs() const { return ReadFile(Path("FILES.BBS")); }
  std::string log() const { return ReadFile(board.root() + "/run.log"); }
  // The log path is set after the caller's settings are moved in, so it wins over a QUORVELL_LOG
  // given there, and `log()` reads the same file the run was told to write.
  RunOptions With(std::map<std::string, std::string> settings) const {
    RunOptions options;
    options.environment = std::move(settings);
    options.environment["QUORVELL_LOG"] = board.root() + "/run.log";
    return options;
  }
  Board board;
};

// Each case gets its own board, runs the check, then the program twice, and expects all three to
// agree on what is left out. For "UPLOAD?.*" the question mark takes the S of UPLOADS or nothing
// at all, while UPLOADED has one letter too many and is added. In "A?C.ZIP" the mark uses up the C
// of AC.ZIP, leaving nothing for the mask's own C.
TEST(LeftOut, MasksLeaveOutWhatTheyMatchAsDos33MatchesIt) {
  struct Case {
    std::string masks;
    std::vector<std::string> files;
    // The files left out, each with the mask that matched, in DIR's order.
    std::vector<std::pair<std::string, std::string>> left_out;
  } cases[] = {
      {"*.TMP", {"UPLOAD.TMP", "a.tmp", "TMP", "X.TM"}, {{"A.TMP", "*.TMP"}, {"UPLOAD.TMP", "*.TMP"}}},
      // "?" is one character or none at a field's end.
      {"UPLOAD?.*",
       {"UPLOAD.ZIP", "UPLOADS.ZIP", "UPLOADED.ZIP", "UPLOAD"},
       {{"UPLOAD", "UPLOAD?.*"}, {"UPLOAD.ZIP", "UPLOAD?.*"}, {"UPLOADS.ZIP", "UPLOAD?.*"}}},
      {"A?C.ZIP", {"ABC.ZIP", "AC.ZIP", "ABBC.ZIP"}, {{"ABC.ZIP", "A?C.ZIP"}}},
      // Without a full stop a mask has no extension.
      {"*", {"README", "TEMP", "NOTES.TXT"}, {{"README", "*"}, {"TEMP", "*"}}},
      {"*.*", {"README", "NOTES.TXT"}, {{"NOTES.TXT", "*.*"}, {"README", "*.*"}}},
      // "*" is the rest of its field, whatever follows it there.
      {"UP*X.ZIP", {"UP.ZIP", "UPPER.ZIP", "DOWN.ZIP"}, {{"UP.ZIP", "UP*X.ZIP"}, {"UPPER.ZIP", "UP*X.ZIP"}}},
      // Lists parted by commas, blanks or both, blind to case; the first mask
      // that matches gives the reason.
      {"file_id.diz,  DESCRIPT.ION *.ion",
       {"FILE_ID.DIZ", "DESCRIPT.ION", "OTHER.ION", "OTHER.TXT"},
       {{"DESCRIPT.ION", "DESCRIPT.ION"}, {"FILE_ID.DIZ", "file_id.diz"}, {"OTHER.ION", "*.ion"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masks);
    UploadArea area;
    for (const std::string& file : c.files) area.board.PutFile("UP/" + file);
    RunOptions options = area.With({{"QUORVELL_IGNORE", c.masks}});
    // Every file put there and not left out must be added: the first case has 4 files and 2 left
    // out, so 2. FILES.BBS lies in the same folder and would match "*.*", yet no expected list
    // names it, so it must be neither counted nor reported.
    int added = static_cast<int>(c.files.size() - c.left_out.size());

    // The check has to come before the run. Once the run has listed the files, they are no longer
    // new and the count of "new" lines below would be 0.
    RunResult check = area.board.RunCheck(options);
    RunResult run = area.board.RunQuorv({"/B"}, options);
    EXPECT_EQ(run.output, SummaryScreen(1, added)) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::set<std::string> left;
    std::vector<std::string> logged, reported;
    // One table row yields both expected texts: the log's form with a colon before the reason, and
    // the check's form with a comma. Names are expected in upper case even where the file was made
    // in lower case, as a.tmp is.
    for (const auto& [name, mask] : c.left_out) {
      left.insert(name);
      logged.push_back("area 0: left out " + name + ": ignored by " + mask);
      reported.push_back(name + ", ignored by " + mask);
    }
    // The check ran with the same log setting, so this exact comparison also demands that the
    // check itself logs no such event; only the run's single set may be there.
    EXPECT_EQ(EventsStartingWith(area.log(), "area 0: left out "), logged);
    EXPECT_EQ(CheckLinesTagged(check, "left-out"), reported);
    // Never counted as new, by the run or the check.
    EXPECT_EQ(CheckLinesTagged(check, "new").size(), static_cast<std::size_t>(added));
    for (const std::string& key : Added("", area.files_bbs()))
      EXPECT_FALSE(left.contains(key.substr(0, key.find_last_not_of(' ') + 1))) << key;

    // A second run adds nothing and leaves them out again.
    std::string after = area.files_bbs();
    EXPECT_EQ(area.board.RunQuorv({"/B"}, options).output, SummaryScreen(1, 0));
    EXPECT_EQ(area.files_bbs(), after);
    // The log grows from run to run, so the first run's events are still in it and the second run
    // doubles the count.
    EXPECT_EQ(EventsStartingWith(area.log(), "area 0: left out ").size(), 2 * logged.size());
  }
}

TEST(LeftOut, EmptyFilesAndFilesStillChangingWaitUntilTheyAreNeither) {
  // Taken once, before any run. FRESH.ZIP is therefore at least 30 seconds old when a program
  // looks at it: a slow machine cannot bring it back under the 25 seconds of one case, and the 600
  // of the others leave ample room.
  const std::time_t now = std::time(nullptr);
  struct Case {
    std::map<std::string, std::string> settings;
    std::vector<std::pair<std::string, std::string>> left_out;  // name, reason, in DIR's order
  } cases[] = {
      {{}, {}},
      {{{"QUORVELL_SKIP_EMPTY", "yes"}}, {{"EMPTY.ZIP", "empty"}}},
      {{{"QUORVELL_SETTLE_SECONDS", "600"}},
       {{"FRESH.ZIP", "still changing"}, {"FUTURE.ZIP", "still changing"}}},
      {{{"QUORVELL_SKIP_EMPTY", "on"}, {"QUORVELL_SETTLE_SECONDS", "600"}},
       {{"EMPTY.ZIP", "empty"}, {"FRESH.ZIP", "still changing"}, {"FUTURE.ZIP", "still changing"}}},
      // Just past the settle time, a file is added.
      {{{"QUORVELL_SETTLE_SECONDS", "25"}}, {{"FUTURE.ZIP", "still changing"}}},
      {{{"QUORVELL_SKIP_EMPTY", "no"}, {"QUORVELL_SETTLE_SECONDS", "0"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.settings));
    UploadArea area;
    area.board.PutFile("UP/EMPTY.ZIP", "");
    area.board.PutFile("UP/FRESH.ZIP", "uploaded a moment ago");
    area.board.PutFile("UP/OLD.ZIP", "uploaded yesterday");
    area.board.PutFile("UP/FUTURE.ZIP", "stamped by a clock ahead");
    // The times are set after all the writing, since writing a file stamps it with the current
    // time.
    SetModified(area.Path("EMPTY.ZIP"), now - 86400);
    SetModified(area.Path("FRESH.ZIP"), now - 30);
    SetModified(area.Path("OLD.ZIP"), now - 86400);
    // An hour ahead, this file counts as still changing under any settle time above 0 used here,
    // even 25 seconds, but is added when the setting is 0 or absent.
    SetModified(area.Path("FUTURE.ZIP"), now + 3600);
    RunOptions options = area.With(c.settings);

    RunResult check = area.board.RunCheck(options);
    RunResult run = area.board.RunQuorv({"/B"}, options);
    // With both rules on, three of the four files wait and 4 - 3 = 1 is added, OLD.ZIP.
    EXPECT_EQ(run.output, SummaryScreen(1, 4 - static_cast<int>(c.left_out.size())));
    EXPECT_EQ(run.errors, "");
    std::vector<std::string> logged, reported;
    for (const auto& [name, reason] : c.left_out) {
      logged.push_back("area 0: left out " + name + ": " + reason);
      reported.push_back(name + ", " + reason);
    }
    EXPECT_EQ(EventsStartingWith(area.log(), "area 0: left out "), logged);
    EXPECT_EQ(CheckLinesTagged(check, "left-out"), reported);
  }

  // Once a file has settled and holds something, the next run adds it.
  UploadArea area;
  // Here EMPTY.ZIP keeps its fresh time, so both rules apply to it, while FRESH.ZIP waits only
  // because 30 seconds is less than the 60 set below.
  area.board.PutFile("UP/EMPTY.ZIP", "");
  area.board.PutFile("UP/FRESH.ZIP", "uploaded a moment ago");
  SetModified(area.Path("FRESH.ZIP"), now - 30);
  RunOptions options = area.With({{"QUORVELL_SKIP_EMPTY", "yes"}, {"QUORVELL_SETTLE_SECONDS", "60"}});
  EXPECT_EQ(area.board.RunQuorv({"/B"}, options).output, SummaryScreen(1, 0));
  EXPECT_EQ(area.files_bbs(), "");
  area.board.PutFile("UP/EMPTY.ZIP", "the upload came in whole");
  // Filling the file has just renewed its time, so it must be set back past the 60 seconds, or it
  // would still be left out as changing.
  SetModified(area.Path("EMPTY.ZIP"), now - 120);
  SetModified(area.Path("FRESH.ZIP"), now - 120);
  EXPECT_EQ(area.board.RunQuorv({"/B"}, options).output, SummaryScreen(1, 2));
  EXPECT_EQ(Added("", area.files_bbs()),
            (std::vector<std::string>{NameKey("EMPTY.ZIP"), NameKey("FRESH.ZIP")}));
}

TEST(LeftOut, ABadSettingIsSaidOnceAndLeavesItsRuleOff) {
  UploadArea area;
  // This one file would fall to each of the three rules: it matches *.TMP, is empty and was
  // written just now. That it is added shows that all three are off.
  area.board.PutFile("UP/UPLOAD.TMP", "");
  // LONGNAMES has 9 characters and TEXT has 4, both over the limit. One bad mask drops the whole
  // list, so the valid *.TMP beside it does not count either.
  RunOptions options = area.With({{"QUORVELL_IGNORE", "*.TMP LONGNAMES.TEXT"},
                                  {"QUORVELL_SKIP_EMPTY", "maybe"},
                                  {"QUORVELL_SETTLE_SECONDS", "an hour"}});
  RunResult run = area.board.RunQuorv({"/B"}, options);
  EXPECT_EQ(run.output, SummaryScreen(1, 1));
  // An exact comparison: each message appears once, in this order, and nothing else is written to
  // the error output.
  EXPECT_EQ(run.errors,
            "quorv200: QUORVELL_IGNORE=*.TMP LONGNAMES.TEXT is not a list of DOS masks such as "
            "*.TMP (a base of up to 8 characters, an extension of up to 3); no file is ignored\n"
            "quorv200: QUORVELL_SKIP_EMPTY=maybe is not yes or no; empty files are added\n"
            "quorv200: QUORVELL_SETTLE_SECONDS=an hour is not a whole number of seconds from 0 "
            "to 1000000; files are added however recently they changed\n");
}

TEST(ListedNames, ALineNamesItsFileByItsFirstWordAndOnlyUnlistedFilesAreAdded) {
  UploadArea area;
  const std::string listing =
      "a0trk1.mp3 ATB - 9 PM\r\n"                 // one blank after the name
      "a0trk2.mp3  ATB - 10 PM\r\n"               // two
      "TEMP         A name without extension, without its full stop\r\n"
      "ICONS. Pictures, the full stop and one blank\r\n"
      "tabbed.zip\tA TAB after the name\r\n"
      "ALONE.ZIP\r\n"                              // a name and nothing else
      "LISTED.ZIP   Listed as the DOS program lists\r\n"
      " NOTNAME.ZIP a continuation line names no file\r\n";
  // Replaces the empty FILES.BBS that the constructor of `UploadArea` put there.
  area.board.PutFile("UP/FILES.BBS", listing);
  for (const char* file : {"A0TRK1.MP3", "a0trk2.mp3", "TEMP", "ICONS", "TABBED.ZIP", "ALONE.ZIP",
                           "LISTED.ZIP", "NOTNAME.ZIP", "UNLISTED.ZIP"})
    area.board.PutFile(std::string("UP/") + file);

  RunResult check = area.board.RunCheck();
  // NOTNAME.ZIP does appear in the listing, but on a line that begins with a blank, so it counts
  // as unlisted.
  EXPECT_EQ(CheckLinesTagged(check, "new"),
            (std::vector<std::string>{"NOTNAME.ZIP, not listed", "UNLISTED.ZIP, not listed"}));
  // A key is 13 characters, the name padded with blanks, and the check quotes up to that many from
  // the line. LISTED.ZIP is missing here because its line begins with exactly its key. The entries
  // follow the file names, not the line numbers. The TABBED.ZIP string is split after \x8B because
  // the A that follows would otherwise be read as another hex digit.
  EXPECT_EQ(CheckLinesTagged(check, "listed"),
            (std::vector<std::string>{
                "A0TRK1.MP3, listed in line 1 as \"a0trk1.mp3 AT\", which is not its key "
                "\"A0TRK1.MP3   \"; the line's first word names it, so a run adds nothing",
                "A0TRK2.MP3, listed in line 2 as \"a0trk2.mp3  A\", which is not its key "
                "\"A0TRK2.MP3   \"; the line's first word names it, so a run adds nothing",
                "ALONE.ZIP, listed in line 6 as \"ALONE.ZIP\", which is not its key "
                "\"ALONE.ZIP    \"; the line's first word names it, so a run adds nothing",
                "ICONS, listed in line 4 as \"ICONS. Pictur\", which is not its key "
                "\"ICONS.       \"; the line's first word names it, so a run adds nothing",
                // The check shows a TAB as its code page 437 glyph.
                "TABBED.ZIP, listed in line 5 as \"tabbed.zip\xE2\x97\x8B" "A \", which is not its key "
                "\"TABBED.ZIP   \"; the line's first word names it, so a run adds nothing",
                "TEMP, listed in line 3 as \"TEMP         \", which is not its key "
                "\"TEMP.        \"; the line's first word names it, so a run adds nothing",
            }));

  RunResult run = area.board.RunQuorv({"/B"});
  EXPECT_EQ(run.output, SummaryScreen(1, 2));
  // Passing `listing` as the earlier content keeps its eight lines out of the result, so only the
  // two appended names are compared.
  EXPECT_EQ(Added(listing, area.files_bbs()),
            (std::vector<std::string>{NameKey("NOTNAME.ZIP"), NameKey("UNLISTED.ZIP")}));
  const std::string after = area.files_bbs();
  EXPECT_EQ(area.board.RunQuorv({"/B"}).output, SummaryScreen(1, 0));
  EXPECT_EQ(area.files_bbs(), after);
  // After the run, the check must find both names listed, so the check and the program agree on
  // what counts as new.
  EXPECT_TRUE(CheckLinesTagged(area.board.RunCheck(), "new").empty());
}

}  // namespace
}  // namespace quorvell::testing
