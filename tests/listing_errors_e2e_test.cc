// How an area's maintenance fails, end to end: the screen that ends the run
// (whole), its exit status, and what stays written. Some tests put a script of
// their own in COMSPEC to play an interpreter that misbehaves.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/board.h"
#include "support/emulation.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// The name the interpreter's output is redirected to. The run leaves the file in the system
// folder, where the tests read it afterwards.
constexpr char kListingFile[] = "~~~~~~~~.~~~";
constexpr char kNewZipLine[] = "NEW.ZIP      No description given at upload\r\n";
constexpr char kHeader[] =
    "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n";
// The closing line that makes a listing whole. Without it the run ends with error 62, whatever
// entries came before.
constexpr char kSummary[] = "        1 File(s)      1000 bytes free\r\n";

// An executable script at `path` with this body after its shebang line.
void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  // The script is started as a program of its own, so it needs the execute bits that a plain
  // written file lacks.
  chmod(path.c_str(), 0755);
}

// A script for COMSPEC that writes `listing` as the listing file (its fifth
// argument: /C dir PATH > FILE) and notes each start in `starts`.
std::string ListingScript(const Board& board, const std::string& listing) {
  // The listing goes through a file and cat, not through the script's text, so its CRs and quotes
  // need no shell escaping. The ">" reaches the script as a plain fourth argument, and the script
  // does the redirection itself by writing to "$5". Each start appends one line to `starts`, with
  // the arguments joined by blanks.
  WriteFile(board.root() + "/listing", listing);
  std::string script = board.root() + "/fake-interpreter";
  WriteScript(script, "echo \"$*\" >>'" + board.root() + "/starts'\ncat '" + board.root() +
                          "/listing' >\"$5\"\n");
  return script;
}

// Tests that expect no start compare this with an empty string, so they count on ReadFile giving
// one for a file that was never made.
std::string Starts(const Board& board) { return ReadFile(board.root() + "/starts"); }

RunOptions WithComspec(const std::string& comspec) {
  RunOptions options;
  options.environment["COMSPEC"] = comspec;
  return options;
}

// Area 0 on C:\FILES with an empty FILES.BBS and NEW.ZIP.
void OneArea(Board& board) {
  // With no key in FILES.BBS, NEW.ZIP is new: a good run turns the file into exactly kNewZipLine,
  // and a run that stops earlier leaves it empty.
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  board.PutFile("FILES/NEW.ZIP");
}

std::string FilesBbs(const Board& board) { return ReadFile(board.drive_c() + "/FILES/FILES.BBS"); }

// Three areas with gaps in their numbers, of which the middle one has a folder but no FILES.BBS.
// The first keeps the line it gained, since nothing is rolled back, and the third is never
// reached.
TEST(ListingErrorsEndToEnd, AMissingFilesBbsEndsTheSweepThere) {
  Board board;
  board.SetAreaPath(0, "C:\\ONE");
  board.PutFile("ONE/FILES.BBS", "");
  board.PutFile("ONE/FIRST.ZIP");
  // Lower case and a trailing backslash here, yet the screen below must show C:\TWO\FILES.BBS, in
  // capitals and with a single backslash before the name.
  board.SetAreaPath(4, "c:\\two\\");
  board.PutFile("TWO/SECOND.ZIP");
  board.SetAreaPath(9, "C:\\THREE");
  board.PutFile("THREE/FILES.BBS", "");
  board.PutFile("THREE/THIRD.ZIP");

  RunResult run = board.RunQuorv({"/B"});

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, CantFindScreen("C:\\TWO\\FILES.BBS"));
  EXPECT_EQ(ReadFile(board.drive_c() + "/ONE/FILES.BBS"),
            "FIRST.ZIP    No description given at upload\r\n");
  EXPECT_FALSE(FileExists(board.drive_c() + "/TWO/FILES.BBS"));
  EXPECT_EQ(ReadFile(board.drive_c() + "/THREE/FILES.BBS"), "");
  // The failing area had been listed; no later one was.
  EXPECT_NE(ReadFile(board.system_dir() + "/" + kListingFile).find("Directory of  C:\\TWO\r\n"),
            std::string::npos);
}

// A folder whose read fails part way is listed as one that cannot be read,
// header and "File not found", never with the names read before the
// failure: the run stops there instead of adding fewer files.
TEST(ListingErrorsEndToEnd, AFolderReadThatFailsPartWayListsNothing) {
  Board board;
  OneArea(board);
  board.PutFile("FILES/OTHER.ZIP");
  RunResult run = RunFaultBuild(board, {"/B"}, "folder-read:NEW.ZIP:eio");
  EXPECT_EQ(run.exit_status, 1) << run.errors;
  // The listing left behind has a header but no summary line, so it fails as one that is not
  // whole. FILES.BBS is still empty because that test comes before any line is appended.
  EXPECT_EQ(run.output, ErrorNumberScreen(62, "OPEN NEWFILE.~~~"));
  EXPECT_EQ(FilesBbs(board), "");
  EXPECT_EQ(ReadFile(board.system_dir() + "/" + kListingFile),
            std::string(kHeader) + "File not found\r\n");
}

// A missing folder is told apart from a missing file: error 76 here, where an existing folder
// without FILES.BBS gives the screen that names the file.
TEST(ListingErrorsEndToEnd, AnAreaFolderThatDoesNotExistIsPathNotFound) {
  Board board;
  board.SetAreaPath(0, "C:\\NOWHERE\\FILES");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, ErrorNumberScreen(76, "OPEN FILES.BBS"));
}

TEST(ListingErrorsEndToEnd, APathThatCannotGoIntoTheCommandStartsNothing) {
  // Each path holds a character that would change the command: a blank or separator, a redirection
  // or pipe sign, a wildcard, a bracket, a quote or a control character. The literal with \x1b is
  // split because B is a hex digit and would otherwise become part of the escape.
  for (std::string path : {"C:\\MY FILES", "C:\\A>B", "C:\\A<B", "C:\\A|B", "C:\\A;B", "C:\\*",
                           "C:\\A?", "C:\\A,B", "C:\\A=B", "C:\\A+B", "C:\\[A]", "C:\\A\"B",
                           "C:\\A\tB", "C:\\A\x1b" "B", "C:\\A\x7f"}) {
    Board board;
    board.SetAreaPath(0, path);
    // A folder of that very name, ready to be listed.
    std::string folder = board.drive_c() + "/" + path.substr(3);
    // substr(3) drops the "C:\" and leaves the folder's host name, such as "MY FILES". As the
    // folder exists with a FILES.BBS in it, error 76 can only come from the path's characters.
    MakeFolders(folder);
    WriteFile(folder + "/FILES.BBS", "");
    WriteFile(folder + "/NEW.ZIP", "x");
    std::string script = ListingScript(board, kHeader);

    RunResult run = board.RunQuorv({"/B"}, WithComspec(script));

    EXPECT_EQ(run.exit_status, 1) << path;
    EXPECT_EQ(run.output, ErrorNumberScreen(76, "CREATE NEWFILE.~~~")) << path;
    EXPECT_EQ(Starts(board), "") << path;
    EXPECT_EQ(ReadFile(folder + "/FILES.BBS"), "") << path;
    // Nothing new in the system folder: no listing file, nothing redirected.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(board.system_dir()))
      entries.push_back(entry.path().filename());
    // One expected entry also keeps this free of the order in which directory_iterator yields
    // names, which is unspecified.
    EXPECT_EQ(entries, std::vector<std::string>{"system.bbs"}) << path;
  }
}

// Paths are not all checked before the sweep begins: area 0 is finished, its line written, before
// the path of area 1 stops the run.
TEST(ListingErrorsEndToEnd, AnUnsafePathAfterGoodAreasKeepsTheirLines) {
  Board board;
  OneArea(board);
  board.SetAreaPath(1, "C:\\FILES >NUL");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, ErrorNumberScreen(76, "CREATE NEWFILE.~~~"));
  EXPECT_EQ(FilesBbs(board), kNewZipLine);
}

// A COMSPEC of blanks counts as empty. Both values fail with error 5 and do not fall back to the
// built-in listing.
TEST(ListingErrorsEndToEnd, ComspecSetButEmptyIsError5) {
  for (const char* comspec : {"", "   "}) {
    Board board;
    OneArea(board);
    RunResult run = board.RunQuorv({"/B"}, WithComspec(comspec));
    EXPECT_EQ(run.exit_status, 1) << "[" << comspec << "]";
    EXPECT_EQ(run.output, ErrorNumberScreen(5, "CREATE NEWFILE.~~~")) << "[" << comspec << "]";
    EXPECT_EQ(FilesBbs(board), "");
  }
}

TEST(ListingErrorsEndToEnd, AnInterpreterThatCannotStart) {
  SKIP_UNDER_EMULATION_FOR_SPAWN_ERRORS();
  struct Case {
    const char* what;
    // The board's root is known only once a case has made its board, so a host path carries the
    // placeholder "/root-of-board", replaced in the loop.
    std::string comspec;  // relative to the board's root, or a DOS name
    std::string screen;
  } cases[] = {
      {"a missing program", "/root-of-board/nothing-here", CantFindScreen("")},
      {"a missing program on a drive", "C:\\DOS\\COMMAND.COM", CantFindScreen("")},
      {"a missing folder on the way", "C:\\NODOS\\COMMAND.COM",
       ErrorNumberScreen(76, "CREATE NEWFILE.~~~")},
      {"a folder", "C:\\FILES", ErrorNumberScreen(75, "CREATE NEWFILE.~~~")},
      {"an invalid drive", "Q:\\COMMAND.COM", CantFindScreen("")},
  };
  for (const auto& c : cases) {
    Board board;
    OneArea(board);
    // With C:\DOS present, only the program is missing from C:\DOS\COMMAND.COM, while C:\NODOS
    // lacks the folder itself. That difference separates the can't-find screen from error 76.
    MakeFolders(board.drive_c() + "/DOS");
    std::string comspec = c.comspec;
    // 14 is the length of "/root-of-board"; the rest, "/nothing-here", stays behind the real root.
    if (comspec.starts_with("/root-of-board")) comspec.replace(0, 14, board.root());
    RunResult run = board.RunQuorv({"/B"}, WithComspec(comspec));
    EXPECT_EQ(run.exit_status, 1) << c.what;
    EXPECT_EQ(run.output, c.screen) << c.what;
    EXPECT_EQ(FilesBbs(board), "") << c.what;
  }
}

TEST(ListingErrorsEndToEnd, AnInterpreterGoneMissingLaterNamesTheLastFileOpened) {
  SKIP_UNDER_EMULATION_FOR_SPAWN_ERRORS();
  Board board;
  OneArea(board);
  board.SetAreaPath(1, "C:\\OTHER");
  board.PutFile("OTHER/FILES.BBS", "");
  board.PutFile("OTHER/OTHER.ZIP");
  // The real interpreter, in a copy that removes itself once it has run.
  std::string copy = board.drive_c() + "/DOS/DOSCMD";
  MakeFolders(board.drive_c() + "/DOS");
  std::filesystem::copy_file(InstalledBinary("doscmd"), copy);
  std::string script = board.drive_c() + "/DOS/COMMAND.COM";
  // The script hands its arguments on unchanged, then deletes itself through "$0"; the copy of
  // doscmd stays. Area 0 therefore gets a real listing, and the start for area 1 finds no
  // COMMAND.COM.
  WriteScript(script, "'" + copy + "' \"$@\"\nrm -f \"$0\"\n");

  RunResult run = board.RunQuorv({"/B"}, WithComspec("C:\\DOS\\COMMAND.COM"));

  EXPECT_EQ(run.exit_status, 1);
  // The screen names area 0's FILES.BBS, the last file opened, and not the interpreter that is
  // missing.
  EXPECT_EQ(run.output, CantFindScreen("C:\\FILES\\FILES.BBS"));
  EXPECT_EQ(FilesBbs(board), kNewZipLine);
  EXPECT_EQ(ReadFile(board.drive_c() + "/OTHER/FILES.BBS"), "");
}

TEST(ListingErrorsEndToEnd, AListingOfAnotherLayoutEndsTheRunAtTheStageOfTheMoment) {
  const std::string kEntry = "NEW      ZIP         1   1-05-94   3:04p\r\n";
  // The interpreter's listing: the run cannot tell why it is cut short.
  const std::string kCutShort =
      "quorv200: area 0: ~~~~~~~~.~~~: error 62 during the OPEN NEWFILE.~~~ routine: the DIR "
      "listing is not whole (a folder that could not be read, a full disk, or an interpreter "
      "that died)\n";
  struct Case {
    const char* what;
    std::optional<std::string> listing;  // nullopt: the script writes none
    std::string screen;
    std::string files_bbs;
    // Left empty by the cases that succeed, which must print nothing to the error stream.
    std::string errors = {};
  } cases[] = {
      {"an extra header line puts an empty line fifth",
       "\r\n Volume in drive C is BOARD\r\n Volume Serial Number is 1234-ABCD\r\n"
       " Directory of  C:\\FILES\r\n\r\n" + kEntry + "        1 File(s)      1000 bytes free\r\n",
       ErrorNumberScreen(5, "OPEN FILES.BBS #2"), "",
       "quorv200: area 0: ~~~~~~~~.~~~: error 5 during the OPEN FILES.BBS #2 routine: its line 5 "
       "holds no blank, as no DIR entry line does (a listing of another layout?)\n"},
      {"an empty line after an appended entry",
       kHeader + kEntry + "\r\n        1 File(s)      1000 bytes free\r\n",
       ErrorNumberScreen(5, "PRINT DESCRIPT (BATCH)"), kNewZipLine,
       "quorv200: area 0: ~~~~~~~~.~~~: error 5 during the PRINT DESCRIPT (BATCH) routine: its "
       "line 6 holds no blank, as no DIR entry line does (a listing of another layout?)\n"},
      {"an entry line without a blank", kHeader + std::string("NEW.ZIP\r\n") + kSummary,
       ErrorNumberScreen(5, "OPEN FILES.BBS #2"), "",
       "quorv200: area 0: ~~~~~~~~.~~~: error 5 during the OPEN FILES.BBS #2 routine: its line 5 "
       "holds no blank, as no DIR entry line does (a listing of another layout?)\n"},
      {"a header cut short", std::string("\r\n Volume in drive C has no label\r\n"),
       ErrorNumberScreen(62, "OPEN NEWFILE.~~~"), "", kCutShort},
      {"an empty listing", std::string(), ErrorNumberScreen(62, "OPEN NEWFILE.~~~"), "",
       kCutShort},
      {"no listing at all", std::nullopt, CantFindScreen(kListingFile), "",
       "quorv200: area 0: ~~~~~~~~.~~~: error 53 during the OPEN NEWFILE.~~~ routine: no such "
       "file\n"},
      // Only a whole listing, its summary last, is used.
      {"the header only", std::string(kHeader), ErrorNumberScreen(62, "OPEN NEWFILE.~~~"), "",
       kCutShort},
      {"no summary line", kHeader + kEntry, ErrorNumberScreen(62, "OPEN NEWFILE.~~~"), "",
       kCutShort},
      {"File not found", kHeader + std::string("File not found\r\n"),
       ErrorNumberScreen(62, "OPEN NEWFILE.~~~"), "", kCutShort},
      {"the header and the summary", kHeader + std::string(kSummary), SummaryScreen(1, 0), ""},
      {"an entry and the summary", kHeader + kEntry + kSummary, SummaryScreen(1, 1),
       kNewZipLine},
  };
  for (const auto& c : cases) {
    Board board;
    OneArea(board);
    std::string script = board.root() + "/silent-interpreter";
    if (c.listing)
      script = ListingScript(board, *c.listing);
    else
      WriteScript(script, "exit 0\n");
    RunResult run = board.RunQuorv({"/B"}, WithComspec(script));
    // The expected status follows from the expected screen: only the summary screen holds these
    // words, and only a run that ends in it exits with 0.
    EXPECT_EQ(run.exit_status, c.screen.find("File Areas Searched") != std::string::npos ? 0 : 1)
        << c.what;
    EXPECT_EQ(run.output, c.screen) << c.what;
    EXPECT_EQ(FilesBbs(board), c.files_bbs) << c.what;
    EXPECT_EQ(run.errors, c.errors) << c.what;
  }
}

TEST(ListingErrorsEndToEnd, TheInterpreterIsGivenTheCommandSplitAtBlanks) {
  Board board;
  OneArea(board);
  // The same folder as area 0, spelled differently. The command must carry the path as the area
  // has it, with its case, slashes and trailing slash kept.
  board.SetAreaPath(1, "c:/files/");
  // A whole listing without entries lets both areas finish, so the script is started twice.
  std::string script = ListingScript(board, std::string(kHeader) + kSummary);
  RunResult run = board.RunQuorv({"/B"}, WithComspec(script));
  EXPECT_EQ(run.exit_status, 0);
  // "$*" joins the arguments with blanks, so this text alone does not prove the split. The exit
  // status does its part: the script writes the listing to "$5", which names the file only if the
  // command came as five arguments.
  EXPECT_EQ(Starts(board), "/C dir C:\\FILES > ~~~~~~~~.~~~\n/C dir c:/files/ > ~~~~~~~~.~~~\n");
}

}  // namespace
}  // namespace quorvell::testing
