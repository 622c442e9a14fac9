// The directory listing of an area, end to end: without COMSPEC the program
// writes it itself, byte for byte what doscmd writes; either way the listing
// read is this area's own and whole: never a stale one, never one through a
// link, never one cut short by a full disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"
#include "support/tiny_file_system.h"

namespace quorvell::testing {
namespace {

namespace fs = std::filesystem;

// Sets up boards of file areas, runs the program on them with "/B", and checks the exit status,
// the screen, the FILES.BBS files and the listing left in the system folder. Most of the tests run
// once with the built-in listing writer and once with doscmd, which With selects through the run
// options. Areas and StampDrive give two boards that must list alike, byte for byte; TwoAreas is
// laid out so that a listing read for the wrong area leaves a trace in area 1's FILES.BBS.
constexpr char kListingFile[] = "~~~~~~~~.~~~";
constexpr std::string_view kBatch = "No description given at upload\r\n";

// The two interpreters every test here runs with: none (the built-in one)
// and the installed doscmd.
struct Interpreter {
  const char* name;
  bool built_in;
};
constexpr Interpreter kInterpreters[] = {{"built-in", true}, {"doscmd", false}};

// COMSPEC alone picks the interpreter: without it the program writes the listing itself. A test
// that runs as another user passes the path of a copy of doscmd.
RunOptions With(const Interpreter& interpreter, const std::string& doscmd = "") {
  RunOptions options;
  if (!interpreter.built_in)
    options.environment["COMSPEC"] = doscmd.empty() ? InstalledBinary("doscmd") : doscmd;
  return options;
}

std::string ListingIn(const Board& board) {
  return ReadFile(board.system_dir() + "/" + kListingFile);
}

// The summary's free bytes may change between two runs; nothing else may.
std::string FreeBytesMasked(const std::string& listing) {
  // The padding before the number belongs to the match, because its width changes with the digits:
  // "   1457664 bytes free" becomes " (free) bytes free".
  static const std::regex free_bytes(" +[0-9]+ bytes free\r\n");
  return std::regex_replace(listing, free_bytes, " (free) bytes free\r\n");
}

// Every file under the board's drive C, by its path there.
std::map<std::string, std::string> DriveFiles(const Board& board) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(board.drive_c()))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), board.drive_c())] = ReadFile(entry.path());
  return files;
}

// The same stamp on everything under drive C, so that two boards built
// apart list alike.
void StampDrive(const Board& board) {
  timespec times[2] = {{760000000, 0}, {760000000, 0}};
  std::vector<std::string> paths{board.drive_c()};
  for (const auto& entry : fs::recursive_directory_iterator(board.drive_c()))
    paths.push_back(entry.path());
  // Deepest first, so that no folder's stamp moves after it was set.
  for (auto it = paths.rbegin(); it != paths.rend(); ++it)
    ASSERT_EQ(utimensat(AT_FDCWD, it->c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << *it;
}

// Five areas that gain 704 files: CHESS.ZIP and README from FILES, ROOT.TXT, SUB.ZIP, none from
// EMPTY and 700 from BIG. Areas 2 and 5 stay free for the cases that add a bad one.
void Areas(Board& board) {
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", NameKey("OLD.ZIP") + "Listed before\r\n");
  board.PutFile("FILES/OLD.ZIP", "old");
  board.PutFile("FILES/chess.zip", std::string(12345, 'c'));
  board.PutFile("FILES/README", "");
  board.PutFile("FILES/ReadMe", "a case variant, listed once");
  board.PutFile("FILES/Long File Name.txt", "not for DOS");
  board.PutFile("FILES/toolongname.zip", "not for DOS");
  board.PutFile("FILES/games/SUB.ZIP");
  board.SetAreaPath(1, "C:\\");
  board.PutFile("FILES.BBS", "");
  board.PutFile("ROOT.TXT", "at the drive's root");
  board.SetAreaPath(3, "c:\\files\\games\\");
  board.PutFile("FILES/games/FILES.BBS", "");
  board.SetAreaPath(4, "C:\\EMPTY");
  board.PutFile("EMPTY/FILES.BBS", "");
  for (int i = 0; i < 700; ++i) board.PutFile("BIG/F" + std::to_string(i) + ".ZIP", "");
  board.PutFile("BIG/FILES.BBS", "");
  board.SetAreaPath(7, "C:\\BIG");
}

// A run changes the FILES.BBS files, so each case is built on two boards, one for each
// interpreter. Agreement could hide a mistake both share, so the last part checks fixed results.
TEST(BuiltInListing, WritesWhatDoscmdWritesByteForByte) {
  struct Case {
    const char* what;
    std::function<void(Board&)> build;
  } cases[] = {
      {"areas that gain files", Areas},
      {"an area without FILES.BBS ends the run",
       [](Board& board) {
         Areas(board);
         board.SetAreaPath(5, "C:\\NOBBS");
         board.PutFile("NOBBS/NEW.ZIP");
       }},
      {"an area folder that does not exist",
       [](Board& board) {
         Areas(board);
         board.SetAreaPath(2, "C:\\NOWHERE");
       }},
      {"an area on a drive that does not exist",
       [](Board& board) {
         Areas(board);
         board.SetAreaPath(2, "Q:\\FILES");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board boards[2];
    RunResult runs[2];
    for (int i = 0; i < 2; ++i) {
      c.build(boards[i]);
      // Comes after the last file is put there and before the run: the listing prints dates and
      // times, which could differ between boards built a moment apart.
      StampDrive(boards[i]);
      RunOptions options = With(kInterpreters[i]);
      options.unset.push_back("QUORVELL_DRIVE_Q");
      runs[i] = boards[i].RunQuorv({"/B"}, options);
    }
    EXPECT_EQ(runs[0].exit_status, runs[1].exit_status);
    EXPECT_EQ(runs[0].output, runs[1].output);
    EXPECT_EQ(DriveFiles(boards[0]), DriveFiles(boards[1]));
    EXPECT_EQ(FreeBytesMasked(ListingIn(boards[0])), FreeBytesMasked(ListingIn(boards[1])));
    // Two empty listings would pass the comparison above as equal.
    EXPECT_NE(ListingIn(boards[0]), "");
  }
  // The first board's run, as it should be.
  Board board;
  Areas(board);
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(run.output, SummaryScreen(5, 704));
  // README and ReadMe give a single line, whose key keeps the full stop of the empty extension.
  // OLD.ZIP, listed already, gains none.
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"),
            NameKey("OLD.ZIP") + "Listed before\r\n" + NameKey("CHESS.ZIP") + std::string(kBatch) +
                NameKey("README.") + std::string(kBatch));
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES.BBS"), NameKey("ROOT.TXT") + std::string(kBatch));
}

// Two areas: area 1 with its own new file, area 2 with a FILES.BBS that gains
// nothing, and whose bytes a link must not let anything change.
struct TwoAreas {
  Board board;
  const std::string kept = NameKey("KEPT.ZIP") + "Listed before\r\n";
  std::string target;

  TwoAreas() {
    board.SetAreaPath(1, "C:\\ONE");
    board.PutFile("ONE/FILES.BBS", "");
    board.PutFile("ONE/MINE.ZIP");
    board.SetAreaPath(2, "C:\\TWO");
    board.PutFile("TWO/FILES.BBS", kept);
    board.PutFile("TWO/KEPT.ZIP");
    target = board.drive_c() + "/TWO/FILES.BBS";
  }

  // The one file gained is MINE.ZIP. Area 2's listing read for area 1 would put KEPT.ZIP there
  // instead, and a listing written through a link would replace the bytes of the target, so the
  // two files tell these failures apart.
  void ExpectEachAreaGotItsOwn(const RunResult& run) {
    EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
    EXPECT_EQ(run.output, SummaryScreen(2, 1));
    EXPECT_EQ(ReadFile(board.drive_c() + "/ONE/FILES.BBS"),
              NameKey("MINE.ZIP") + std::string(kBatch));
    EXPECT_EQ(ReadFile(target), kept);
  }
};

TEST(ListingFile, ALinkInItsPlaceIsRemovedAndItsTargetKept) {
  for (const Interpreter& interpreter : kInterpreters) {
    for (bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(interpreter.name) + (symbolic ? ", symbolic link" : ", hard link"));
      TwoAreas t;
      std::string listing = t.board.system_dir() + "/" + kListingFile;
      ASSERT_EQ(symbolic ? symlink(t.target.c_str(), listing.c_str())
                         : link(t.target.c_str(), listing.c_str()),
                0);
      t.ExpectEachAreaGotItsOwn(t.board.RunQuorv({"/B"}, With(interpreter)));
      struct stat info;
      // lstat looks at the name itself, where stat would follow a symbolic link still in place and
      // report a regular file. For the hard link the count decides: 1 means the name no longer
      // shares its file with the target.
      ASSERT_EQ(lstat(listing.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode));
      EXPECT_EQ(info.st_nlink, 1u);
      EXPECT_NE(ListingIn(t.board).find(" Directory of  C:\\TWO\r\n"), std::string::npos);
    }
  }
}

TEST(ListingFile, AFolderInItsPlaceIsError75AndNothingChanges) {
  for (const Interpreter& interpreter : kInterpreters) {
    SCOPED_TRACE(interpreter.name);
    TwoAreas t;
    MakeFolders(t.board.system_dir() + "/" + kListingFile);
    RunResult run = t.board.RunQuorv({"/B"}, With(interpreter));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, ErrorNumberScreen(75, "CREATE NEWFILE.~~~"));
    EXPECT_EQ(ReadFile(t.board.drive_c() + "/ONE/FILES.BBS"), "");
  }
}

// The full name of a program on the PATH, or nothing.
std::string OnPath(const std::string& program) {
  std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
  // For "/usr/bin:/bin" the first round takes characters 0 to 7; the second starts at 9, finds no
  // colon and ends at the length, 13; start becomes 14 and the loop ends. An empty entry is passed
  // over, not taken as the current folder.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = std::min(folders.find(':', start), folders.size());
    std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Root is not held back by file modes, so the program runs as another user. In the first case that
// user may delete the read-only listing, because the folder is writable, and create its own. In
// the second the sticky bit leaves deletion to the owner, root, so the run must end with error 75.
TEST(ListingFile, AStaleOneTheRunCannotWriteIsNeverReadForAnArea) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run the program as another user";
  std::string setpriv = OnPath("setpriv");
  if (setpriv.empty()) GTEST_SKIP() << "setpriv is not installed";
  struct Case {
    const char* what;
    mode_t system_folder_mode;
    bool removable;
  } cases[] = {
      {"a read-only listing in a folder the run may write", 0777, true},
      {"another user's listing in a sticky folder", 01777, false},
  };
  for (const Interpreter& interpreter : kInterpreters) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(interpreter.name) + ": " + c.what);
      TwoAreas t;
      std::string bin = CopyBinariesInto(t.board);
      for (const auto& entry : fs::recursive_directory_iterator(t.board.root())) {
        if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
        if (entry.is_regular_file()) {
          // The run must be able to append to both FILES.BBS files. The stale listing is written
          // after this loop, so it stays root's.
          ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
        }
      }
      chmod(t.board.root().c_str(), 0755);
      // Left by an earlier run of root's: area 2's listing, which would
      // give its file to area 1.
      std::string stale = t.board.system_dir() + "/" + kListingFile;
      WriteFile(stale, "\r\n Volume in drive C has no label\r\n Directory of  C:\\TWO\r\n\r\n"
                       "KEPT     ZIP         1   1-05-94   3:04p\r\n"
                       "STALE    ZIP         1   1-05-94   3:04p\r\n"
                       "        2 File(s)   1457664 bytes free\r\n");
      chmod(stale.c_str(), 0444);
      chmod(t.board.system_dir().c_str(), c.system_folder_mode);

      RunOptions options = With(interpreter, bin + "/doscmd");
      options.working_directory = t.board.system_dir();
      options.environment["QUORVELL_DRIVE_C"] = t.board.drive_c();
      options.environment["TZ"] = "UTC";
      if (interpreter.built_in) options.unset.push_back("COMSPEC");
      RunResult run =
          quorvell::testing::Run(setpriv, AsNobody({bin + "/quorv200", "/B"}), options);
      // A program that never started says nothing about the listing. The skip leaves the whole
      // test, remaining cases included.
      if (run.exit_status == 127 || run.output.empty())
        GTEST_SKIP() << "the other user cannot run the program here: " << run.errors;

      if (c.removable) {
        t.ExpectEachAreaGotItsOwn(run);
      } else {
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.output, ErrorNumberScreen(75, "CREATE NEWFILE.~~~"));
        EXPECT_EQ(ReadFile(t.board.drive_c() + "/ONE/FILES.BBS"), "");
        EXPECT_EQ(ReadFile(t.target), t.kept);
      }
    }
  }
}

TEST(ListingFile, ASystemFolderWithoutRoomForTheWholeListingAddsNothing) {
  if (!RunningAsRoot()) GTEST_SKIP() << "mounting a tmpfs needs root";
  for (const Interpreter& interpreter : kInterpreters) {
    SCOPED_TRACE(interpreter.name);
    Board board;
    // Mounted before the areas are set: a mount covers what the folder held, so a configuration
    // file written earlier would be hidden.
    TinyFileSystem tiny(board.system_dir(), "8k");
    if (!tiny.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    // One page for the configuration file, one for the listing: 300 entries
    // do not fit.
    board.SetAreaPath(0, "C:\\FILES");
    board.PutFile("FILES/FILES.BBS", "");
    // Names of equal length, N1000 to N1299. At 42 bytes for a DIR line, 300 entries take 12,600
    // bytes, more than the 8,192 of the whole file system.
    for (int i = 0; i < 300; ++i) board.PutFile("FILES/N" + std::to_string(1000 + i) + ".ZIP");

    RunResult run = board.RunQuorv({"/B"}, With(interpreter));

    EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
    // The cut-off listing is removed and reported as missing; reading it would add just the files
    // that happened to fit and count the area as done.
    EXPECT_EQ(run.output, CantFindScreen(kListingFile));
    EXPECT_NE(run.errors.find("Insufficient disk space"), std::string::npos) << run.errors;
    EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"), "");
    EXPECT_FALSE(FileExists(board.system_dir() + "/" + kListingFile));
  }
}

}  // namespace
}  // namespace quorvell::testing
