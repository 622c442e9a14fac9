// What one area's FILES.BBS gains, byte for byte, on real folders through the
// installed quorv200 and doscmd: the name shapes, the key rules of a listing,
// the mending of its tail, and a second run that adds nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/board.h"
#include "support/final_screens.h"

namespace quorvell::testing {
namespace {

constexpr char kBatch[] = "No description given at upload\r\n";

// The line the program appends for a file in batch mode.
std::string BatchLine(std::string_view name_key) { return std::string(name_key) + kBatch; }

struct AreaRun {
  RunResult run;
  std::string files_bbs;  // after the run
};

// One area, C:\FILES, holding `files` (host names) beside a FILES.BBS with
// `listing`; a batch run over it.
AreaRun RunOneArea(const std::vector<std::string>& files, const std::string& listing) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", listing);
  for (const auto& name : files) board.PutFile("FILES/" + name, "data of " + name);
  AreaRun result{board.RunQuorv({"/B"}), ""};
  result.files_bbs = ReadFile(board.drive_c() + "/FILES/FILES.BBS");
  return result;
}

TEST(ListingEndToEnd, EachNameShapeGetsItsExactLine) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  for (const char* name : {"CHESS.ZIP", "README", "ABCDEFGH.TXT", "tetris.arc", "Mixed.Doc",
                           "A.B", "X1_$-!~.7Z"})
    board.PutFile(std::string("FILES/") + name);
  // Names DOS cannot see, a folder and the board's own files add nothing.
  for (const char* name : {"A long name.txt", "TOOLONGNAME.ZIP", "FILE.TEXT", "two.dots.zip",
                           "SUB/INSIDE.ZIP", "FILECHEK.IDX", "FILES.BAK", "DIR.BBS"})
    board.PutFile(std::string("FILES/") + name);
  board.Folder("FILES/EMPTYDIR.EXT");

  RunResult run = board.RunQuorv({"/B"});

  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, SummaryScreen(1, 7));
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"),
            BatchLine("A.B          ") + BatchLine("ABCDEFGH.TXT ") + BatchLine("CHESS.ZIP    ") +
                BatchLine("MIXED.DOC    ") + BatchLine("README.      ") +
                BatchLine("TETRIS.ARC   ") + BatchLine("X1_$-!~.7Z   "));
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/SUB/INSIDE.ZIP"), "x");
  EXPECT_FALSE(FileExists(board.drive_c() + "/FILES/SUB/FILES.BBS"));
}

TEST(ListingEndToEnd, AMissingFilesBbsIsNeverCreated) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/NEW.ZIP");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, CantFindScreen("C:\\FILES\\FILES.BBS"));
  EXPECT_FALSE(FileExists(board.drive_c() + "/FILES/FILES.BBS"));
}

TEST(ListingEndToEnd, TheListingsKeyRulesDecideWhatIsNew) {
  AreaRun area = RunOneArea(
      {"FOO.ZIP", "BAR.ZIP", "BAZ.ZIP", "QUX.ZIP", "README.TXT", "NEW.ZIP", "LOWER.ARC",
       "DASH.ZIP", "BLANK.ZIP"},
      "FOO.ZIP      Description from column 14\r\n"
      // The keys of these two take in the description or stop short, but
      // their first words name their files, as board software reads them.
      "BAR.ZIP One blank: the key takes in the description\r\n"
      "BAZ.ZIP\r\n"
      "qux.zip      Lower case in the listing\r\n"
      "             BLANK.ZIP on a continuation line is no name\r\n"
      "-DASH.ZIP    nor on a comment line\r\n"
      "\r\n"
      "READ\r\n"
      "ME.TXT       A key that straddles two lines\r\n"
      "LOWER.ARC    \r\n");
  EXPECT_EQ(area.run.exit_status, 0) << area.run.errors;
  EXPECT_EQ(area.run.output, SummaryScreen(1, 3));
  EXPECT_TRUE(area.files_bbs.ends_with("LOWER.ARC    \r\n" + BatchLine("BLANK.ZIP    ") +
                                       BatchLine("DASH.ZIP     ") + BatchLine("NEW.ZIP      ")))
      << area.files_bbs;
}

TEST(ListingEndToEnd, ASecondRunAddsNothingAndLeavesTheFileAlone) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  // Ends in a mark; a file that gains nothing keeps it.
  std::string listing = "OLD.ZIP      Old\r\n\x1a";
  board.PutFile("FILES/FILES.BBS", listing);
  board.PutFile("FILES/OLD.ZIP");
  std::string files_bbs = board.drive_c() + "/FILES/FILES.BBS";

  RunResult first = board.RunQuorv({"/B"});
  EXPECT_EQ(first.output, SummaryScreen(1, 0));
  EXPECT_EQ(ReadFile(files_bbs), listing);

  board.PutFile("FILES/NEW.ZIP");
  RunResult second = board.RunQuorv({"/B"});
  EXPECT_EQ(second.output, SummaryScreen(1, 1));
  std::string mended = "OLD.ZIP      Old\r\n" + BatchLine("NEW.ZIP      ");
  EXPECT_EQ(ReadFile(files_bbs), mended);

  struct stat before, after;
  ASSERT_EQ(stat(files_bbs.c_str(), &before), 0);
  RunResult third = board.RunQuorv({"/B"});
  EXPECT_EQ(third.exit_status, 0);
  EXPECT_EQ(third.output, SummaryScreen(1, 0));
  EXPECT_EQ(ReadFile(files_bbs), mended);
  ASSERT_EQ(stat(files_bbs.c_str(), &after), 0);
  EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

// Before its first new line, a FILES.BBS loses the end-of-file marks at its
// very end and has an unended last line ended; every other byte stays.
TEST(ListingEndToEnd, TheTailIsMendedBeforeTheFirstNewLine) {
  const std::string kOld = "OLD.ZIP      Old";
  const std::string kNew = BatchLine("NEW.ZIP      ") + BatchLine("NEXT.ZIP     ");
  // With no key left, the old file is new as well.
  const std::string kAll = kNew + BatchLine("OLD.ZIP      ");
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  } cases[] = {
      {"empty", "", kAll},
      {"ended", kOld + "\r\n", kOld + "\r\n" + kNew},
      {"a mark", kOld + "\r\n\x1a", kOld + "\r\n" + kNew},
      {"marks", kOld + "\r\n\x1a\x1a\x1a", kOld + "\r\n" + kNew},
      {"unended", kOld, kOld + "\r\n" + kNew},
      {"unended and a mark", kOld + "\x1a", kOld + "\r\n" + kNew},
      {"only marks", "\x1a\x1a", kAll},
      {"ended by CR alone", kOld + "\r", kOld + "\r" + kNew},
      {"ended with extra LFs", kOld + "\r\n\n\n", kOld + "\r\n\n\n" + kNew},
      // An LF alone ends the line, as Unix editors end them.
      {"a bare LF at the end", kOld + "\n", kOld + "\n" + kNew},
      {"an LF and a CR at the end", kOld + "\n\r", kOld + "\n\r" + kNew},
      {"a blank last line", kOld + "\r\n   ", kOld + "\r\n   \r\n" + kNew},
      // A mark inside the file stays; only the tail is mended.
      {"a mark before the end", kOld + "\r\n\x1aGone\r\n", kOld + "\r\n\x1aGone\r\n" + kNew},
      {"a mark before an unended end", kOld + "\x1a" "Gone", kOld + "\x1a" "Gone\r\n" + kNew},
  };
  for (const auto& c : cases) {
    AreaRun area = RunOneArea({"OLD.ZIP", "NEW.ZIP", "NEXT.ZIP"}, c.before);
    EXPECT_EQ(area.run.exit_status, 0) << c.what;
    EXPECT_EQ(area.files_bbs, c.after) << c.what;
  }
}

TEST(ListingEndToEnd, AMendedListingIsReadBackWhole) {
  // Whatever the tail looked like, the next runs see every line: the old last
  // one and each appended one.
  for (std::string tail : {"\x1a\x1a", "", "\n", "\n\n", "\r\n\x1a", " "}) {
    Board board;
    board.SetAreaPath(0, "C:\\FILES");
    board.PutFile("FILES/FILES.BBS", "OLD.ZIP      Old" + tail);
    board.PutFile("FILES/OLD.ZIP");
    board.PutFile("FILES/NEW.ZIP");
    EXPECT_EQ(board.RunQuorv({"/B"}).output, SummaryScreen(1, 1)) << "[" << tail << "]";
    board.PutFile("FILES/LATER.ZIP");
    EXPECT_EQ(board.RunQuorv({"/B"}).output, SummaryScreen(1, 1)) << "[" << tail << "]";
    EXPECT_EQ(board.RunQuorv({"/B"}).output, SummaryScreen(1, 0)) << "[" << tail << "]";
    EXPECT_TRUE(ReadFile(board.drive_c() + "/FILES/FILES.BBS")
                    .ends_with(BatchLine("NEW.ZIP      ") + BatchLine("LATER.ZIP    ")))
        << "[" << tail << "]";
  }
}

TEST(ListingEndToEnd, AreasArePathsOfEveryForm) {
  struct Case {
    const char* what;
    std::string area_path;
    std::string folder;  // under the board's root
  } cases[] = {
      {"a trailing backslash", "C:\\FILES\\", "c/FILES"},
      {"the drive's root", "C:\\", "c"},
      {"the drive alone", "C:", "c"},
      {"lower case, forward slashes", "c:/files/games", "c/FILES/GAMES"},
      {"relative to the system folder", "..\\c\\FILES", "c/FILES"},
      {"relative, with a dot", ".\\AREA", "bbs/AREA"},
      {"case variants on the host", "C:\\FILES\\GAMES", "c/files/Games"},
  };
  for (const auto& c : cases) {
    Board board;
    board.SetAreaPath(7, c.area_path);
    std::string folder = board.root() + "/" + c.folder;
    MakeFolders(folder);
    WriteFile(folder + "/FILES.BBS", "OLD.ZIP      Old\r\n");
    WriteFile(folder + "/OLD.ZIP", "x");
    WriteFile(folder + "/NEW.ZIP", "x");
    RunResult run = board.RunQuorv({"/B"});
    EXPECT_EQ(run.output, SummaryScreen(1, 1)) << c.what;
    EXPECT_EQ(ReadFile(folder + "/FILES.BBS"), "OLD.ZIP      Old\r\n" + BatchLine("NEW.ZIP      "))
        << c.what;
  }
}

TEST(ListingEndToEnd, AnAreaOnAnAbsoluteHostPath) {
  Board board;
  std::string folder = board.root() + "/host";
  // The path field holds at most 38 characters.
  if (folder.size() > 38) GTEST_SKIP() << "the temporary folder's path is too long: " << folder;
  MakeFolders(folder);
  WriteFile(folder + "/FILES.BBS", "");
  WriteFile(folder + "/NEW.ZIP", "x");
  board.SetAreaPath(0, folder);
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.output, SummaryScreen(1, 1));
  EXPECT_EQ(ReadFile(folder + "/FILES.BBS"), BatchLine("NEW.ZIP      "));
}

TEST(ListingEndToEnd, TheSystemFolderAsAnAreaListsTheListingFileToo) {
  Board board;
  board.SetAreaPath(0, ".");
  WriteFile(board.system_dir() + "/FILES.BBS", "");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.output, SummaryScreen(1, 2));
  EXPECT_EQ(ReadFile(board.system_dir() + "/FILES.BBS"),
            BatchLine("SYSTEM.BBS   ") + BatchLine("~~~~~~~~.~~~ "));
}

TEST(ListingEndToEnd, AreasAreVisitedInOrderAndCountedWhenTheyHaveAPath) {
  Board board;
  // Gaps in the numbering, an empty path, and the last area number.
  for (int area : {0, 5, 99}) {
    std::string folder = "AREA" + std::to_string(area);
    board.SetAreaPath(area, "C:\\" + folder);
    board.PutFile(folder + "/FILES.BBS", "");
    board.PutFile(folder + "/F" + std::to_string(area) + ".ZIP");
  }
  board.SetAreaPath(3, "");
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, SummaryScreen(3, 3));
  for (int area : {0, 5, 99})
  {
    std::string key = "F" + std::to_string(area) + ".ZIP";
    key.resize(13, ' ');
    EXPECT_EQ(ReadFile(board.drive_c() + "/AREA" + std::to_string(area) + "/FILES.BBS"),
              BatchLine(key));
  }
  // The listing file holds the last area's listing.
  EXPECT_NE(ReadFile(board.system_dir() + "/~~~~~~~~.~~~").find(" Directory of  C:\\AREA99\r\n"),
            std::string::npos);
}

TEST(ListingEndToEnd, NoAreaWithAPathMeansNoAreaAndNoListing) {
  // A board with no configuration file at all, and one whose records hold
  // only empty paths.
  for (bool empty_paths : {false, true}) {
    Board board;
    if (empty_paths) {
      board.SetAreaPath(0, "");
      board.SetAreaPath(1, "");
    }
    RunResult run = board.RunQuorv({"/B"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.output, SummaryScreen(0, 0));
    EXPECT_FALSE(FileExists(board.system_dir() + "/~~~~~~~~.~~~"));
  }
}

}  // namespace
}  // namespace quorvell::testing
