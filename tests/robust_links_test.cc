// Links, special files and case variants on a real board: every run ends on
// the right screen, in time, and nothing outside the mapped drives is read or
// written.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

namespace fs = std::filesystem;

constexpr char kOutsideListing[] = "OLD.ZIP      kept as it is\r\n";

std::string Summary(int new_files) {
  return "# of New Files Found:  " + std::to_string(new_files) + "\n";
}

// A board with drive D beside drive C and a folder outside both, each
// holding a FILES.BBS and a file it does not list yet.
class LinkBoard {
 public:
  LinkBoard() {
    fs::create_directories(drive_d() + "/CD");
    fs::create_directories(outside() + "/AREA");
    WriteFile(drive_d() + "/CD/FILES.BBS", "");
    WriteFile(drive_d() + "/CD/DISC.ZIP", "d");
    WriteFile(outside() + "/AREA/FILES.BBS", kOutsideListing);
    WriteFile(outside() + "/AREA/SECRET.ZIP", "s");
    WriteFile(outside() + "/FILES.BBS", kOutsideListing);
    board.PutFile("FILES/GAMES/NEW.ZIP");
    board.SetAreaPath(0, "C:\\FILES\\GAMES");
  }
  std::string drive_d() const { return board.root() + "/d"; }
  std::string outside() const { return board.root() + "/outside"; }
  std::string games() const { return board.drive_c() + "/FILES/GAMES"; }
  void Link(const std::string& target, const std::string& at) {
    ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at << ": " << std::strerror(errno);
  }
  RunResult Run() const {
    RunOptions options;
    options.timeout_seconds = 20;
    options.environment["QUORVELL_DRIVE_D"] = drive_d();
    return board.RunQuorv({"/B"}, options);
  }

  Board board;
};

TEST(LinksOnABoard, AreFollowedOnlyIntoMappedDrives) {
  struct Case {
    const char* what;
    std::string area;                                     // the area's DOS path
    std::function<void(LinkBoard&)> make;
    std::string screen;                                   // a line of the final screen
  } cases[] = {
      {"an area folder linked out of the drives", "C:\\OUT",
       [](LinkBoard& b) { b.Link(b.outside() + "/AREA", b.board.drive_c() + "/OUT"); },
       ErrorNumberLine(75, "OPEN FILES.BBS")},
      {"a FILES.BBS linked out of the drives", "C:\\FILES\\GAMES",
       [](LinkBoard& b) { b.Link(b.outside() + "/FILES.BBS", b.games() + "/FILES.BBS"); },
       ErrorNumberLine(75, "OPEN FILES.BBS")},
      {"a FILES.BBS linked out by climbing", "C:\\FILES\\GAMES",
       [](LinkBoard& b) { b.Link("../../../outside/FILES.BBS", b.games() + "/FILES.BBS"); },
       ErrorNumberLine(75, "OPEN FILES.BBS")},
      {"an area folder linked into drive D", "C:\\FILES\\CD",
       [](LinkBoard& b) { b.Link(b.drive_d() + "/CD", b.board.drive_c() + "/FILES/CD"); },
       Summary(1)},
      {"a dangling FILES.BBS", "C:\\FILES\\GAMES",
       [](LinkBoard& b) { b.Link("NOWHERE.BBS", b.games() + "/FILES.BBS"); },
       "Can't find C:\\FILES\\GAMES\\FILES.BBS"},
      {"a dangling area folder", "C:\\GONE",
       [](LinkBoard& b) { b.Link("NOWHERE", b.board.drive_c() + "/GONE"); },
       ErrorNumberLine(76, "OPEN FILES.BBS")},
      {"a loop of links as the area folder", "C:\\LOOP",
       [](LinkBoard& b) {
         b.Link("LOOP2", b.board.drive_c() + "/LOOP");
         b.Link("LOOP", b.board.drive_c() + "/LOOP2");
       },
       ErrorNumberLine(76, "OPEN FILES.BBS")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinkBoard b;
    c.make(b);
    b.board.SetAreaPath(0, c.area);
    RunResult run = b.Run();
    EXPECT_FALSE(run.timed_out);
    EXPECT_NE(run.output.find(c.screen), std::string::npos) << run.output;
    EXPECT_EQ(run.exit_status, c.screen.starts_with("#") ? 0 : 1);
    EXPECT_EQ(ReadFile(b.outside() + "/FILES.BBS"), kOutsideListing);
    EXPECT_EQ(ReadFile(b.outside() + "/AREA/FILES.BBS"), kOutsideListing);
  }
}

// A CD-ROM area: C:\FILES\CD a link to the very folder drive D stands for,
// however the link names it. Its target lies inside drive D, as much as a
// link into any folder of D; the folder above D stays out of bounds.
TEST(LinksOnABoard, ALinkToAMappedDrivesRootIsFollowed) {
  struct Case {
    const char* what;
    std::function<std::string(const LinkBoard&)> target;
    std::string screen;
  } cases[] = {
      {"by its whole path", [](const LinkBoard& b) { return b.drive_d(); }, Summary(1)},
      {"climbing to it", [](const LinkBoard&) { return std::string("../../d"); }, Summary(1)},
      {"with a slash at the end", [](const LinkBoard& b) { return b.drive_d() + "/"; },
       Summary(1)},
      {"the folder above it", [](const LinkBoard& b) { return b.board.root(); },
       ErrorNumberLine(75, "OPEN FILES.BBS")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinkBoard b;
    WriteFile(b.drive_d() + "/FILES.BBS", "");
    WriteFile(b.drive_d() + "/ROOT.ZIP", "r");
    WriteFile(b.board.root() + "/FILES.BBS", kOutsideListing);
    WriteFile(b.board.drive_c() + "/FILES/FILES.BBS", "");
    b.Link(c.target(b), b.board.drive_c() + "/FILES/CD");
    b.board.SetAreaPath(0, "C:\\FILES\\CD");
    b.board.SetAreaPath(1, "C:\\FILES");
    RunResult run = b.Run();
    EXPECT_NE(run.output.find(c.screen), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(b.board.root() + "/FILES.BBS"), kOutsideListing);
    if (c.screen != Summary(1)) continue;
    EXPECT_EQ(ReadFile(b.drive_d() + "/FILES.BBS"),
              NameKey("ROOT.ZIP") + std::string(kBatchDescription) + "\r\n");
    // DIR lists the link among C:\FILES's entries, as the folder it leads to.
    EXPECT_NE(ReadFile(b.board.system_dir() + "/~~~~~~~~.~~~").find("\r\nCD           <DIR>"),
              std::string::npos);
  }
}

TEST(LinksOnABoard, DirLeavesOutEntriesLinkedOutOfTheDrives) {
  LinkBoard b;
  b.Link(b.outside() + "/AREA/SECRET.ZIP", b.games() + "/LEAK.ZIP");
  b.Link(b.drive_d() + "/CD/DISC.ZIP", b.games() + "/DISC.ZIP");
  b.Link("NEW.ZIP", b.games() + "/SAME.ZIP");
  WriteFile(b.games() + "/FILES.BBS", "");
  RunResult run = b.Run();
  EXPECT_NE(run.output.find(Summary(3)), std::string::npos) << run.output;
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines("", ReadFile(b.games() + "/FILES.BBS"), &gained));
  EXPECT_EQ(gained, (std::vector<std::string>{NameKey("DISC.ZIP"), NameKey("NEW.ZIP"),
                                              NameKey("SAME.ZIP")}));
}

// Special files in the place of the three files the program reads: each run
// ends on its screen at once, never waiting on a FIFO.
TEST(SpecialFilesOnABoard, FifosEndTheRunOnTheirScreens) {
  struct Case {
    const char* what;
    std::function<void(Board&, RunOptions&)> make;
    std::string screen;
  } cases[] = {
      {"system.bbs",
       [](Board& board, RunOptions&) {
         fs::remove(board.system_dir() + "/" + ConfigFileName(0));
         ASSERT_EQ(mkfifo((board.system_dir() + "/" + ConfigFileName(0)).c_str(), 0666), 0);
       },
       ErrorNumberLine(75, "HANDLER")},
      {"FILES.BBS",
       [](Board& board, RunOptions&) {
         ASSERT_EQ(mkfifo((board.drive_c() + "/FILES/GAMES/FILES.BBS").c_str(), 0666), 0);
       },
       ErrorNumberLine(75, "OPEN FILES.BBS")},
      {"the listing, made a FIFO by the interpreter",
       [](Board& board, RunOptions& options) {
         std::string script = board.root() + "/fifo-maker";
         WriteFile(script, "#!/bin/sh\nrm -f '~~~~~~~~.~~~'\nmkfifo '~~~~~~~~.~~~'\n");
         fs::permissions(script, fs::perms::owner_all);
         options.environment["COMSPEC"] = script;
       },
       ErrorNumberLine(75, "OPEN NEWFILE.~~~")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    board.PutFile("FILES/GAMES/NEW.ZIP");
    if (!c.screen.ends_with("FILES.BBS routine!")) board.PutFile("FILES/GAMES/FILES.BBS", "");
    board.SetAreaPath(0, "C:\\FILES\\GAMES");
    RunOptions options;
    options.timeout_seconds = 5;
    c.make(board, options);
    RunResult run = board.RunQuorv({"/B"}, options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_NE(run.output.find(c.screen), std::string::npos) << run.output;
    EXPECT_EQ(run.exit_status, 1);
  }
}

// The device /dev/null in the place of `path`: a node made with mknod, or,
// where only the machine's root may make one (root of a user namespace, as
// the tests of another architecture's build run), /dev/null itself bound
// over an empty file, and unbound again at the end.
class NullDeviceAt {
 public:
  explicit NullDeviceAt(const std::string& path) : path_(path) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
      made_ = true;
      return;
    }
    refusal_ = std::strerror(errno);
    WriteFile(path, "");
    bound_ = mount("/dev/null", path.c_str(), nullptr, MS_BIND, nullptr) == 0;
    made_ = bound_;
    if (!bound_) refusal_ += std::string(", and binding /dev/null: ") + std::strerror(errno);
  }
  ~NullDeviceAt() {
    if (bound_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool made() const { return made_; }
  const std::string& refusal() const { return refusal_; }

 private:
  std::string path_;
  bool made_ = false, bound_ = false;
  std::string refusal_;
};

TEST(SpecialFilesOnABoard, ADeviceAsFilesBbsIsAccessDenied) {
  Board board;
  board.PutFile("FILES/GAMES/NEW.ZIP");
  board.SetAreaPath(0, "C:\\FILES\\GAMES");
  // The same device as /dev/null: writing to it would lose every line.
  NullDeviceAt device(board.drive_c() + "/FILES/GAMES/FILES.BBS");
  if (!device.made())
    GTEST_SKIP() << "mknod refused here (" << device.refusal() << "); needs root";
  RunOptions options;
  options.timeout_seconds = 5;
  RunResult run = board.RunQuorv({"/B"}, options);
  EXPECT_NE(run.output.find(ErrorNumberLine(75, "OPEN FILES.BBS")), std::string::npos)
      << run.output;
  EXPECT_EQ(run.exit_status, 1);
}

// Lines always land beside the files they name, whatever the case of the
// area path and however the host folders differ in case.
TEST(CaseVariantsOnABoard, OneFolderIsListedAndAppendedTo) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // on drive C; every folder has an empty FILES.BBS
    std::string area;
    std::string listed_folder;       // the one whose FILES.BBS gains lines
    std::vector<std::string> gained;
  } cases[] = {
      {"two trees differing in case",
       {"Files/Games/MIXED.ZIP", "FILES/GAMES/UPPER.ZIP", "Files/Games/FILES.BBS",
        "FILES/GAMES/FILES.BBS"},
       "C:\\Files\\Games", "FILES/GAMES", {NameKey("UPPER.ZIP")}},
      {"a variant without the area's folder",
       {"FILES/OTHER.ZIP", "FILES/FILES.BBS", "Files/Games/GAME.ZIP", "Files/Games/FILES.BBS"},
       "C:\\FILES\\GAMES", "Files/Games", {NameKey("GAME.ZIP")}},
      {"a trailing dot", {"UP/UPLOAD.ZIP", "UP/FILES.BBS"}, "C:\\UP.", "UP", {NameKey("UPLOAD.ZIP")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    for (const auto& file : c.files)
      board.PutFile(file, file.ends_with("FILES.BBS") ? "" : "x");
    board.SetAreaPath(0, c.area);
    RunResult run = board.RunQuorv({"/B"});
    EXPECT_NE(run.output.find(Summary(static_cast<int>(c.gained.size()))), std::string::npos)
        << run.output;
    std::vector<std::string> gained;
    std::string listing = board.drive_c() + "/" + c.listed_folder + "/FILES.BBS";
    EXPECT_TRUE(GainedWholeBatchLines("", ReadFile(listing), &gained));
    EXPECT_EQ(gained, c.gained);
    // Every other FILES.BBS stays as it was, and none came into being.
    long listings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(board.drive_c())) {
      if (entry.path().filename() != "FILES.BBS") continue;
      ++listings;
      if (entry.path() != listing) {
        EXPECT_EQ(ReadFile(entry.path()), "") << entry.path();
      }
    }
    EXPECT_EQ(listings, std::count_if(c.files.begin(), c.files.end(), [](const std::string& f) {
                return f.ends_with("FILES.BBS");
              }));
  }
}

// The current directory deleted under the run: the run finds no
// configuration file there and writes nowhere else. (That names resolve in
// the deleted folder itself, not in some folder named after it, the
// resolver's own tests show.)
TEST(CurrentDirectoryOnABoard, ADeletedOneIsStillTheOnlyPlaceLookedAt) {
  Board board;
  board.PutFile("FILES/GAMES/NEW.ZIP");
  board.SetAreaPath(0, "C:\\FILES\\GAMES");
  std::string gone = board.root() + "/gone";
  fs::create_directories(gone);
  // A shell that removes its own directory, then runs the program there.
  std::string script = board.root() + "/run-in-gone";
  WriteFile(script, "#!/bin/sh\ncd \"$1\" && rmdir \"$1\" && exec \"$2\" /B\n");
  fs::permissions(script, fs::perms::owner_all);
  RunOptions options;
  options.working_directory = board.system_dir();
  options.environment["QUORVELL_DRIVE_C"] = board.drive_c();
  options.timeout_seconds = 20;
  RunResult run = ::quorvell::testing::Run(script, {gone, InstalledBinary("quorv200")}, options);
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("File Areas Searched:   0"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(board.drive_c() + "/FILES/GAMES/FILES.BBS"));
  EXPECT_FALSE(fs::exists(board.system_dir() + "/~~~~~~~~.~~~"));
}

}  // namespace
}  // namespace quorvell::testing
