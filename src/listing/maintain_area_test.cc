#include "listing/maintain_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "failure/failure_line.h"
#include "failure/stages.h"
#include "listing/batch_description.h"
#include "platform/failure.h"
#include "support/archives.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::ArchiveFormat;
using testing::FakeRun;
using testing::MakeArchive;
using testing::TrimmedRow;

constexpr char kFilesBbs[] = "C:\\FILES\\FILES.BBS";
// DIR's output is redirected to this name, so the interpreter hooks must store the listing under
// exactly this name, or MaintainArea ends with a file-not-found error.
constexpr char kListingFile[] = "~~~~~~~~.~~~";
// The size ends one column further right than in kThreeNewFiles. The name key is still read as
// "NEW.ZIP" padded to 13, but the manual prompt finds no size or date in it.
constexpr char kNewEntry[] = "NEW      ZIP       200   1-05-94   3:04p";
// DIR's closing line is what marks a listing as whole. Without it the listing is refused with
// kInputPastEnd and none of its entries is used.
constexpr char kSummary[] = "        5 File(s)     123456 bytes free";

// One area, C:\FILES, with this FILES.BBS and an interpreter that lists the
// header, these entry lines and the summary; channel 1 open as the sweep
// leaves it.
struct Area {
  explicit Area(std::string files_bbs, std::vector<std::string> entries = {},
                RunMode mode = RunMode::kBatch) {
    fake.files.files[kFilesBbs] = std::move(files_bbs);
    // Needed for the open of channel 1 below. That channel plays no part in the area's own work,
    // but it lets a test see that MaintainArea closes channels it did not open.
    fake.files.files["SYSTEM1.BBS"] = "the area's configuration";
    ListingWillBe(entries);
    fake.state.area_path = "C:\\FILES";
    fake.state.run_mode = mode;
    // Reads the environment as it stands now, so a test that changes a description setting
    // afterwards has to call ReadTabSetting again.
    if (mode == RunMode::kManual) ReadTabSetting(fake.state);
    fake.state.channels.OpenForReading(1, "system1.bbs");
  }

  // Replaces the interpreter's hook, so a later call overrides the constructor's listing. The
  // header is four lines (empty, volume, directory, empty), which MaintainArea reads off before
  // its walk; one more or fewer would lose the first entry or put an empty line in front of it,
  // which is an error.
  void ListingWillBe(const std::vector<std::string>& entries) {
    std::string listing =
        "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n";
    for (const auto& line : entries) listing += line + "\r\n";
    listing += std::string(kSummary) + "\r\n";
    // The text is captured by value because the local string is gone by the time the interpreter
    // runs. The captured `this` ties the hook to this object: a copied or moved Area would still
    // write into the old one's files.
    fake.interpreter.on_run = [this, listing](std::string_view) {
      fake.files.files[kListingFile] = listing;
    };
  }

  // The error number MaintainArea ends with, 0 when it returns; the line
  // the sysop would get for it goes to failure_line.
  int Maintain() {
    try {
      MaintainArea(fake.state);
    } catch (const Failure& failure) {
      // Built from the state as the failure left it, since the stage and file names in the line
      // come from there. An exception that is not a Failure passes through to the test framework.
      failure_line = FailureLine(fake.state, failure);
      return failure.number();
    }
    return 0;
  }

  // Stays empty when MaintainArea returns normally, so a table of cases can compare it for
  // successes as well.
  std::string failure_line;

  const std::string& files_bbs() { return fake.files.files[kFilesBbs]; }

  FakeRun fake;
};

// Three of the five entries add nothing: OLD.ZIP is in the key text, GAMES is a folder, and
// FILES.BBS is one of the board's own files. README has no extension and is written with its full
// stop, the form in which its 13-character key will be found next time.
TEST(MaintainArea, AppendsEachNewFileInListingOrder) {
  Area area("OLD.ZIP      already here\r\n",
            {"OLD      ZIP       100   1-05-94   3:04p", kNewEntry,
             "GAMES        <DIR>       1-05-94   3:04p",
             "FILES    BBS        30   1-05-94   3:04p",
             "README             300   1-05-94   3:04p"});
  EXPECT_EQ(area.Maintain(), 0);
  EXPECT_EQ(area.files_bbs(),
            "OLD.ZIP      already here\r\n"
            "NEW.ZIP      No description given at upload\r\n"
            "README.      No description given at upload\r\n");
  EXPECT_EQ(area.fake.state.new_file_count, 2);
  EXPECT_EQ(area.fake.state.routine_name, stage::kCloseFiles);
  // Channel 1 was opened by the fixture, so this also shows that CloseAll goes beyond the two
  // channels MaintainArea uses itself.
  for (int channel = 1; channel <= 3; ++channel)
    EXPECT_FALSE(area.fake.state.channels.IsOpen(channel)) << channel;
}

TEST(MaintainArea, OpensItsFilesUnderTheNamesItRecords) {
  Area area("", {kNewEntry});
  // Lower case with a trailing backslash: the backslash goes before the path is used for DIR or
  // for FILES.BBS, while the case is kept in the command and in opened_file_name. The files
  // themselves are opened under upper-cased names.
  area.fake.state.area_path = "c:\\files\\";
  EXPECT_EQ(area.Maintain(), 0);
  EXPECT_EQ(area.fake.state.area_path, "c:\\files");
  EXPECT_EQ(area.fake.interpreter.runs,
            std::vector<std::string>{"C:\\COMMAND.COM /C dir c:\\files > ~~~~~~~~.~~~"});
  // The listing is opened once, to see that it is whole and for its entries.
  EXPECT_EQ(area.fake.files.opened_for_reading,
            (std::vector<std::string>{"SYSTEM1.BBS", kFilesBbs, kListingFile}));
  EXPECT_EQ(area.fake.files.opened_for_appending, std::vector<std::string>{kFilesBbs});
  EXPECT_EQ(area.fake.state.opened_file_name, "c:\\files\\files.bbs");
}

// One backslash is taken off the end, however many there are. "C:\" becomes "C:", and a path
// ending in two keeps one, so its FILES.BBS name then has two in a row.
TEST(MaintainArea, OnlyOneTrailingBackslashGoes) {
  struct Case {
    const char* area_path;
    const char* kept;
  } cases[] = {{"C:\\", "C:"}, {"C:\\FILES\\\\", "C:\\FILES\\"}, {"C:\\FILES", "C:\\FILES"}};
  for (const auto& c : cases) {
    FakeRun fake;
    fake.state.area_path = c.area_path;
    // Upper-cased because that is how FILES.BBS is looked up; the stored name must match, the
    // doubled backslash of the second case included.
    fake.files.files[UpperCase(std::string(c.kept) + "\\files.bbs")] = "";
    fake.interpreter.on_run = [&](std::string_view) {
      // Four empty lines pass for the header: its lines are skipped by count and their words do
      // not matter, while the summary line has to be there.
      fake.files.files[kListingFile] = "\r\n\r\n\r\n\r\n" + std::string(kSummary) + "\r\n";
    };
    MaintainArea(fake.state);
    EXPECT_EQ(fake.state.area_path, c.kept);
    EXPECT_EQ(fake.interpreter.runs.at(0),
              "C:\\COMMAND.COM /C dir " + std::string(c.kept) + " > ~~~~~~~~.~~~");
  }
}

// MaintainArea sets routine_name and opened_file_name just before each step, so after a failure
// they tell how far it got. A failure while listing the folder leaves the file name empty, because
// it is first set after that step. After an appended entry the stage is the one AddEntry left,
// which is why the same empty line gives two different stages.
TEST(MaintainArea, FailuresNameTheStageAndTheFileOfTheMoment) {
  struct Case {
    const char* what;
    std::function<void(Area&)> arrange;
    int error;
    const char* stage;
    const char* opened_file_name;
  } cases[] = {
      {"no FILES.BBS", [](Area& a) { a.fake.files.files.erase(kFilesBbs); }, kFileNotFound,
       stage::kOpenFilesBbs, "C:\\FILES\\files.bbs"},
      {"no listing written",
       [](Area& a) { a.fake.interpreter.on_run = [](std::string_view) {}; }, kFileNotFound,
       stage::kOpenNewFile, kListingFile},
      {"a short listing",
       [](Area& a) {
         a.fake.interpreter.on_run = [&a](std::string_view) {
           a.fake.files.files[kListingFile] = "\r\n Volume in drive C has no label\r\n";
         };
       },
       kInputPastEnd, stage::kOpenNewFile, kListingFile},
      {"a listing without its summary line",
       [](Area& a) {
         a.fake.interpreter.on_run = [&a](std::string_view) {
           a.fake.files.files[kListingFile] =
               "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n" +
               std::string(kNewEntry) + "\r\n";
         };
       },
       kInputPastEnd, stage::kOpenNewFile, kListingFile},
      {"FILES.BBS that cannot be appended to",
       [](Area& a) {
         // Opens pass while nothing has been opened for appending, so the keys and the listing are
         // read first and the failure falls on the append stage.
         a.fake.files.on_open = [&a](const std::string&) {
           if (!a.fake.files.opened_for_appending.empty()) Raise(kPathFileAccessError);
         };
       },
       kPathFileAccessError, stage::kOpenFilesBbsForAppending, "C:\\FILES\\files.bbs"},
      {"an empty line before any entry", [](Area& a) { a.ListingWillBe({"", kNewEntry}); },
       kIllegalFunctionCall, stage::kOpenFilesBbsForAppending, "C:\\FILES\\files.bbs"},
      {"an empty line after an appended entry", [](Area& a) { a.ListingWillBe({kNewEntry, ""}); },
       kIllegalFunctionCall, stage::kPrintBatch, "C:\\FILES\\files.bbs"},
      {"an unsafe path", [](Area& a) { a.fake.state.area_path = "C:\\MY FILES"; },
       kPathNotFound, stage::kCreateNewFile, ""},
      {"COMSPEC blank",
       [](Area& a) {
         a.fake.environment =
             testing::FixedEnvironment(std::map<std::string, std::string>{{"COMSPEC", " "}});
       },
       kIllegalFunctionCall, stage::kCreateNewFile, ""},
  };
  for (const auto& c : cases) {
    // With no entries given, this area would finish without an error; what the case arranges is
    // the sole cause of the failure.
    Area area("OLD.ZIP      x\r\n");
    c.arrange(area);
    EXPECT_EQ(area.Maintain(), c.error) << c.what;
    EXPECT_EQ(area.fake.state.routine_name, c.stage) << c.what;
    EXPECT_EQ(area.fake.state.opened_file_name, c.opened_file_name) << c.what;
    // A listing that is not used adds nothing.
    if (std::string_view(c.stage) == stage::kOpenNewFile) {
      EXPECT_EQ(area.files_bbs(), "OLD.ZIP      x\r\n") << c.what;
    }
  }
}

// Entries are appended as the walk meets them and are not taken back. "NOBLANK" fails when its
// name key is read, by which time NEW.ZIP is both written and counted; its key is then in the
// listing, so it is not new again.
TEST(MaintainArea, AnEntryAppendedBeforeAFailureStays) {
  Area area("", {kNewEntry, "NOBLANK"});
  EXPECT_EQ(area.Maintain(), kIllegalFunctionCall);
  EXPECT_EQ(area.files_bbs(), "NEW.ZIP      No description given at upload\r\n");
  EXPECT_EQ(area.fake.state.new_file_count, 1);
}

// Of 60 typed characters, 48 are stored. An empty description still leaves the name padded with
// blanks to 13 columns, so the full key is present and the file counts as listed; "NEW.ZIP" alone
// would be too short to match.
TEST(MaintainArea, ManualModeStoresAtMost48TypedCharacters) {
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"", ""},
      {"A chess game", "A chess game"},
      {std::string(60, 'x'), std::string(48, 'x')},
  };
  for (const auto& c : cases) {
    Area area("", {kNewEntry}, RunMode::kManual);
    area.fake.keyboard.Type(c.typed);
    area.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
    EXPECT_EQ(area.Maintain(), 0) << c.typed;
    EXPECT_EQ(area.files_bbs(), "NEW.ZIP      " + c.stored + "\r\n") << c.typed;
    EXPECT_EQ(area.fake.state.routine_name, stage::kCloseFiles);
  }
}

TEST(MaintainArea, ManualModeClearsTheScreenAfterEachEntry) {
  Area area("", {"ONE      ZIP       1   1-05-94   3:04p", "TWO      ARC       1   1-05-94   3:04p"},
            RunMode::kManual);
  // Both descriptions are queued up front, each closed by its own Enter, because the two prompts
  // follow one another inside a single call.
  area.fake.keyboard.Type("first");
  area.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  area.fake.keyboard.Type("s");
  area.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  EXPECT_EQ(area.Maintain(), 0);
  EXPECT_EQ(area.files_bbs(), "ONE.ZIP      first\r\nTWO.ARC      s\r\n");
  // Only the banner is left.
  EXPECT_EQ(area.fake.Row(1), std::string(69, '~'));
  // The last row is left out of the check.
  for (int row = 2; row < Screen::kRows; ++row) EXPECT_EQ(area.fake.Row(row), "") << row;
}

// No key is queued, which the fake treats as a run without a terminal. The prompt is already on
// the screen when reading fails, but nothing has been appended, so the file stays new for the next
// run.
TEST(MaintainArea, ManualModeWithoutAKeyboardFailsWithError57) {
  Area area("", {kNewEntry}, RunMode::kManual);
  EXPECT_EQ(area.Maintain(), kDeviceIoError);
  EXPECT_EQ(area.files_bbs(), "");
  EXPECT_EQ(area.fake.Row(4), "Please Enter a File Description for C:\\FILES\\NEW.ZIP");
  EXPECT_EQ(area.fake.Row(5), "(Descriptions longer than 48 characters will be truncated)");
  EXPECT_EQ(area.fake.state.screen.tracked_cursor(), (CellPosition{7, 0}));
  // Said once, on the failure's line, which names no file: the terminal
  // failed, not FILES.BBS.
  EXPECT_TRUE(area.fake.diagnostics.lines.empty());
  EXPECT_EQ(area.failure_line,
            "area 0: error 57 during the OPEN FILES.BBS #2 routine: manual mode (/M) reads each "
            "description from the terminal, and this run has none: run quorv200 /M from a "
            "terminal, or /B where there is none");
}

// ---- The manual prompt's keys and information row ---------------------------

Key Enter() { return Key::Of(Key::Kind::kEnter); }
Key Tab() { return Key::Of(Key::Kind::kTab); }
Key ControlN() { return Key::Of(Key::Kind::kControlN); }

// Entry lines in DIR's own columns.
const std::vector<std::string> kThreeNewFiles = {
    "ONE      ZIP      100   1-05-94   3:04p", "TWO      ARC     2048  12-31-99  11:59p",
    "THREE    TXT        1   1-05-94   3:04p"};

// Ctrl-N drops what was typed so far and leaves no trace of the file in FILES.BBS or in the count.
// The walk goes on with the next entry, and the skip shows up in the log alone.
TEST(MaintainArea, CtrlNPassesAFileOverAndTheRestGoOn) {
  Area area("", kThreeNewFiles, RunMode::kManual);
  area.fake.state.area_index = 7;
  area.fake.keyboard.Type("first");
  area.fake.keyboard.Push(Enter());
  area.fake.keyboard.Type("half typed");
  area.fake.keyboard.Push(ControlN());
  area.fake.keyboard.Type("third");
  area.fake.keyboard.Push(Enter());
  EXPECT_EQ(area.Maintain(), 0);
  EXPECT_EQ(area.files_bbs(), "ONE.ZIP      first\r\nTHREE.TXT    third\r\n");
  EXPECT_EQ(area.fake.state.new_file_count, 2);
  EXPECT_EQ(area.fake.log.events,
            (std::vector<std::string>{"area 7: added ONE.ZIP (description: typed)",
                                      "area 7: skipped TWO.ARC (Ctrl-N)",
                                      "area 7: added THREE.TXT (description: typed)"}));
  // Only the banner is left after each, as after an entry.
  for (int row = 2; row < Screen::kRows; ++row) EXPECT_EQ(area.fake.Row(row), "") << row;
}

TEST(MaintainArea, EachPromptsInformationSaysWhereTheFileStandsAndWhatItIs) {
  // Four entries with TWO.ARC already listed leave three new files, which gives "of 3" in each
  // prompt. The total is counted on the listing before the walk, with the same tests the walk
  // applies.
  Area area("TWO.ARC      listed already\r\n",
            {kThreeNewFiles[0], kThreeNewFiles[1], kThreeNewFiles[2], kNewEntry}, RunMode::kManual);
  area.fake.state.area_index = 7;
  area.fake.keyboard.job_keys = {0x18, 0};  // stty intr ^X susp undef
  // One Enter for each prompt: TWO.ARC is listed and asks for nothing, so three are enough.
  for (int i = 0; i < 3; ++i) area.fake.keyboard.Push(Enter());
  EXPECT_EQ(area.Maintain(), 0);
  // Each shown with its prompt and taken away after it; the listed file is
  // not counted.
  EXPECT_EQ(area.fake.display.information,
            (std::vector<std::string>{
                "1 of 3 new in area 7  100 bytes  1-05-94  Tab archive text  ^N skip  ^X stop", "",
                "2 of 3 new in area 7  1 byte  1-05-94  Tab archive text  ^N skip  ^X stop", "",
                // kNewEntry is not in DIR's columns: no size, no date, room for long names.
                "3 of 3 new in area 7  Tab archive text  Ctrl-N skip  Ctrl-X stop", ""}));
  // Counted on the listing already open: it is opened once, as in batch mode.
  EXPECT_EQ(std::count(area.fake.files.opened_for_reading.begin(),
                       area.fake.files.opened_for_reading.end(), kListingFile),
            1);
}

// CountNewFiles swallows the failure on "NOBLANK" and returns the 1 it has reached, so the prompt
// reads "1 of 1" although another file follows. The walk then meets the same line and does fail
// there.
TEST(MaintainArea, TheCountOfNewFilesStopsWhereTheWalkFails) {
  Area area("", {kThreeNewFiles[0], "NOBLANK", kThreeNewFiles[2]}, RunMode::kManual);
  area.fake.keyboard.Push(Enter());
  EXPECT_EQ(area.Maintain(), kIllegalFunctionCall);
  EXPECT_EQ(area.files_bbs(), "ONE.ZIP      \r\n");
  // The two are the row's text and the empty one that clears it. ASSERT stops the test here if
  // they are missing, since the next line indexes the list.
  ASSERT_EQ(area.fake.display.information.size(), 2u);
  EXPECT_TRUE(area.fake.display.information[0].starts_with("1 of 1 new in area 0  100 bytes"));
}

TEST(MaintainArea, TheCountLeavesOutTheAreasDescriptIonWhenItIsASource) {
  Area area("", {"DESCRIPT ION       40   1-05-94   3:04p", kThreeNewFiles[0]}, RunMode::kManual);
  area.fake.environment.Set(kDescriptionsSetting, "descript");
  // The constructor read the settings before this variable was set; without a second reading,
  // DESCRIPT.ION would not be known as a source and would be offered as a new file.
  ReadTabSetting(area.fake.state);
  area.fake.keyboard.Push(Enter());
  EXPECT_EQ(area.Maintain(), 0);
  EXPECT_EQ(area.files_bbs(), "ONE.ZIP      \r\n");
  ASSERT_FALSE(area.fake.display.information.empty());
  EXPECT_TRUE(area.fake.display.information[0].starts_with("1 of 1 new in area 0"))
      << area.fake.display.information[0];
}

// The fixture defaults to batch mode, in which the listing is not read ahead to count new files
// and no prompt is shown.
TEST(MaintainArea, ABatchRunShowsNoInformation) {
  Area area("", kThreeNewFiles);
  EXPECT_EQ(area.Maintain(), 0);
  EXPECT_TRUE(area.fake.display.information.empty());
}

// Tab replaces the typed "abc" with the archive's text. Accepted untouched, it is stored as in
// batch mode, with the second line as a continuation that begins with blanks and so is not read
// back as a name. One Backspace turns "two" into "tw", and the entry then counts as typed and
// keeps just the one line. When the file is no archive, "abc" stays and the next key makes it
// "abcd".
TEST(MaintainArea, TabTakesTheArchivesOwnDescription) {
  const std::string diz = "Chess for two\r\n  with a clock\r\n";
  struct Case {
    const char* what;
    bool archive;
    std::vector<Key> keys;  // after "abc" is typed
    std::string files_bbs;
    const char* source;
    int extra_bells;
  } cases[] = {
      {"kept as it came: the batch entry", true, {Tab(), Enter()},
       "NEW.ZIP      Chess for two\r\n               with a clock\r\n", "FILE_ID.DIZ", 0},
      {"edited: what was typed", true, {Tab(), Key::Of(Key::Kind::kBackspace), Enter()},
       "NEW.ZIP      Chess for tw\r\n", "typed", 0},
      {"no archive: a beep, the typing stays", false, {Tab(), Key::Character('d'), Enter()},
       "NEW.ZIP      abcd\r\n", "typed", 1},
  };
  for (const Case& c : cases) {
    Area area("", {kNewEntry}, RunMode::kManual);
    // The file has to exist under the area's path, because Tab looks inside it; the last case
    // gives it contents that are no archive.
    area.fake.files.files["C:\\FILES\\NEW.ZIP"] =
        c.archive ? MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", diz}}) : "plain text";
    area.fake.keyboard.Type("abc");
    for (Key key : c.keys) area.fake.keyboard.Push(key);
    EXPECT_EQ(area.Maintain(), 0) << c.what;
    EXPECT_EQ(area.files_bbs(), c.files_bbs) << c.what;
    EXPECT_EQ(area.fake.state.new_file_count, 1) << c.what;
    EXPECT_EQ(area.fake.log.events.back(),
              "area 0: added NEW.ZIP (description: " + std::string(c.source) + ")")
        << c.what;
    EXPECT_EQ(area.fake.display.bells, 1 + c.extra_bells) << c.what;  // the prompt's beep
    EXPECT_EQ(area.fake.state.routine_name, stage::kCloseFiles) << c.what;
  }
}

std::string NameLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    char name[16];
    // "F", seven digits and ".ZIP" make 12 characters, and the first of the two blanks after them
    // is the 13th. Numbering the names keeps them distinct.
    std::snprintf(name, sizeof name, "F%07d.ZIP", i);
    lines += std::string(name) + "  x\r\n";  // a 13-character key each
  }
  return lines;
}

// The key limits follow from 13 characters a line. 2,269 lines take 29,497, and ten times that
// passes nine times 32,767 (294,903), so a warning is given; 2,268 take 29,484 and stay under it.
// 2,520 lines still fit with 32,760, and the 2,521st would need 32,773. The empty line in front of
// that case sets the line number one ahead of the name line number.
TEST(MaintainArea, ListingsThatOtherProgramsReadOtherwiseAreReported) {
  const std::string kFile = "area 7: C:\\FILES\\FILES.BBS: ";
  struct Case {
    const char* what;
    // Marks at the very end of the file are ordinary and not reported, and two in a row inside it
    // count as one. Only non-empty lines after the first mark are counted: in the "a mark inside"
    // case those are B.ZIP, its continuation and C.ZIP, which makes 3.
    std::string files_bbs;
    int error;
    std::vector<std::string> diagnostics;
    std::string failure_line = {};
  } cases[] = {
      {"sound", "A.ZIP        a\r\n\r\n-- comment\r\nB.ZIP\x1a\x1a", 0, {}},
      {"LF alone", "A.ZIP        a\nB.ZIP        b\r\nC.ZIP        c\n", 0,
       {kFile + "2 lines of 3 end in LF alone, which DOS programs do not take for a line end: "
                "save it with CR LF line ends"}},
      {"a mark inside", "A.ZIP        a\r\n\x1a" "B.ZIP        b\r\n   more\r\n\r\nC.ZIP\r\n",
       0,
       {kFile + "an end-of-file mark (byte 26) ends line 2 and hides the 3 lines after it "
                "from programs that stop reading there: remove the mark"}},
      {"marks inside", "A.ZIP\x1a" "B.ZIP\x1a\x1a" "C.ZIP\x1a", 0,
       {kFile + "2 end-of-file marks (byte 26) inside; the first ends line 1 and hides the "
                "2 lines after it from programs that stop reading there: remove the marks"}},
      {"keys past 90%", NameLines(2269) + "   continued\r\n", 0,
       {kFile + "its 2269 name lines take 29497 of the 32767 characters the key text can "
                "hold: move files to another area before runs stop at this one"}},
      {"keys at 90%", NameLines(2268), 0, {}},
      // Said once, on the failure's line.
      {"keys full", "\r\n" + NameLines(2521), kOutOfTextSpace, {},
       kFile + "error 14 during the OPEN FILES.BBS routine: the key text is full at line 2522 "
               "(name line 2521), so runs stop at this area: move files to another area"},
  };
  for (const auto& c : cases) {
    Area area(c.files_bbs, {kNewEntry});
    area.fake.state.area_index = 7;
    EXPECT_EQ(area.Maintain(), c.error) << c.what;
    EXPECT_EQ(area.fake.diagnostics.lines, c.diagnostics) << c.what;
    EXPECT_EQ(area.failure_line, c.failure_line) << c.what;
  }
}

TEST(MaintainArea, AnAreaOnADriveThatIsNotMappedIsReported) {
  // Its FILES.BBS cannot be found: the line says why.
  Area area("", {kNewEntry});
  // The fake environment maps no drive D, and the fake interpreter writes its listing for whatever
  // path it is given, so the run gets as far as FILES.BBS and fails there. The failure's line
  // shows the path upper-cased and without its trailing backslash.
  area.fake.state.area_path = "d:\\files\\";
  area.fake.state.area_index = 12;
  EXPECT_EQ(area.Maintain(), kFileNotFound);
  EXPECT_EQ(area.failure_line,
            "area 12: D:\\FILES\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: drive D: "
            "is not mapped: set QUORVELL_DRIVE_D to its host folder");
  EXPECT_TRUE(area.fake.diagnostics.lines.empty()) << "said once";
  // An empty variable maps nothing either; a mapped drive is not named.
  for (std::string root : {"", "/d"}) {
    Area again("", {kNewEntry});
    // With FILES.BBS gone, both rounds end in error 53, and just the advice differs: an empty
    // mapping counts as none, while a mapped drive leaves the missing file itself as the cause.
    again.fake.files.files.erase(kFilesBbs);
    again.fake.environment.Set("QUORVELL_DRIVE_C", root);
    EXPECT_EQ(again.Maintain(), kFileNotFound);
    EXPECT_EQ(again.failure_line,
              "area 0: C:\\FILES\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: " +
                  std::string(root.empty()
                                  ? "drive C: is not mapped: set QUORVELL_DRIVE_C to its host "
                                    "folder"
                                  : "no such file: create it, empty, to start the area's listing"))
        << root;
  }
}

}  // namespace
}  // namespace quorvell
