// Hostile and odd uploads through the installed quorv200 and quorvell-check
// with descriptions from the archives: bombs that made one libarchive call
// take gigabytes or seconds, a run of them against the run's bound, the
// archive reader's end with the run, and the small oddities (an ar made by
// binutils, a cut tarball, terminal strings in a DIZ).
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <regex>
#include <thread>

#include "support/archives.h"
#include "support/board.h"
#include "support/emulation.h"
#include "support/final_screens.h"
#include "support/hostile_archives.h"

// The reader's memory limit is its RLIMIT_AS, which qemu-user keeps from the
// host: under it these archives would have all they ask for.
#define SKIP_WHERE_THE_READER_HAS_NO_MEMORY_LIMIT()                                       \
  SKIP_UNDER_EMULATION("qemu-user ignores the archive reader's RLIMIT_AS, so a bomb there " \
                       "gets all the memory it asks for")

namespace quorvell::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr long kMaxRunKilobytes = 64 * 1024;

bool SanitizedBuild() {
#ifdef QUORVELL_SANITIZED_BUILD
  return true;
#else
  return false;
#endif
}

std::string Finding(std::string_view name, std::string_view why) {
  return "quorv200: C:\\FILES\\" + std::string(name) + " " + std::string(why) +
         "; the fixed description is used\n";
}

struct TimedRun {
  RunResult run;
  Clock::duration took{};
  long peak_kilobytes = -1;  // of the run and its reader, the larger; -1 unmeasured
};

// A /B run with descriptions from FILE_ID.DIZ, under /usr/bin/time -v where
// the peak can mean something, and (so that a run that lost its bounds
// cannot take the machine's memory) a 2 GB address-space limit: neither in
// the sanitizer build, nor under an emulator (whose own address space the
// limit would cut).
TimedRun RunOnBoard(const Board& board, const std::string& program = "quorv200",
                    std::map<std::string, std::string> environment = {}) {
  RunOptions options = board.OnBoard({});
  options.environment["QUORVELL_DESCRIPTIONS"] = "diz";
  for (auto& [name, value] : environment) options.environment[name] = value;
  options.timeout_seconds = 120;
  std::string report = board.root() + "/time.txt";
  bool measured = !SanitizedBuild() && !Emulator() && access("/usr/bin/time", X_OK) == 0;
  std::string command = measured ? "ulimit -v 2097152 && exec /usr/bin/time -v -o " + report +
                                       " \"$0\" \"$@\""
                                 : "exec \"$0\" \"$@\"";
  std::vector<std::string> arguments = {"-c", command, InstalledBinary(program)};
  if (program == "quorv200") arguments.push_back("/B");
  TimedRun timed;
  Clock::time_point start = Clock::now();
  timed.run = Run("/bin/sh", arguments, options);
  timed.took = Clock::now() - start;
  if (measured) {
    std::smatch match;
    std::string text = ReadFile(report);
    static const std::regex resident("Maximum resident set size \\(kbytes\\): (\\d+)");
    if (std::regex_search(text, match, resident)) {
      timed.peak_kilobytes = std::stol(match[1]);
    } else {
      ADD_FAILURE() << "no peak in the report:\n" << text;
    }
  }
  return timed;
}

class HostileArchives : public ::testing::Test {
 protected:
  void SetUp() override {
    board_.SetAreaPath(0, "C:\\FILES");
    board_.PutFile("FILES/FILES.BBS", "");
  }
  void Put(const std::string& name, const std::string& bytes) {
    board_.PutFile("FILES/" + name, bytes);
  }
  std::string FilesBbs() const { return ReadFile(board_.drive_c() + "/FILES/FILES.BBS"); }

  Board board_;
};

// About 4 KB (the packed header of 99 million empty files; the ones met in
// uploads were 60 KB, their names added): one libarchive call took 9 GB
// and 10 s.
TEST_F(HostileArchives, ASevenZipHeaderBombTakesLittleMemoryAndTime) {
  SKIP_WHERE_THE_READER_HAS_NO_MEMORY_LIMIT();
  Put("BOMB.ZIP", SevenZipHeaderBomb(99'000'000));
  Put("GOOD.ZIP", MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "After the bomb"}}));
  for (const char* program : {"quorvell-check", "quorv200"}) {
    SCOPED_TRACE(program);
    TimedRun timed = RunOnBoard(board_, program);
    EXPECT_LT(timed.took, milliseconds(3000));
    if (timed.peak_kilobytes >= 0) {
      EXPECT_LT(timed.peak_kilobytes, kMaxRunKilobytes);
    }
    if (std::string(program) == "quorv200") {
      EXPECT_EQ(timed.run.errors, Finding("BOMB.ZIP", "needs too much memory to read"));
      EXPECT_EQ(FilesBbs(), "BOMB.ZIP     No description given at upload\r\n"
                            "GOOD.ZIP     After the bomb\r\n");
    } else {
      EXPECT_NE(timed.run.output.find("  diz: C:\\FILES\\BOMB.ZIP needs too much memory to read"),
                std::string::npos)
          << timed.run.output;
    }
  }
}

// A small xz declaring a 1 GB dictionary, then filling 300 MB of it with
// zeros before its FILE_ID.DIZ: the reader cannot have the dictionary.
TEST_F(HostileArchives, AnXzWithALargeDictionaryTakesLittleMemory) {
  SKIP_WHERE_THE_READER_HAS_NO_MEMORY_LIMIT();
  Put("DICT.TXZ", XzTarWithDictionary(300u << 20, "Behind 300 MB of zeros\r\n", 1u << 30));
  TimedRun timed = RunOnBoard(board_);
  EXPECT_EQ(timed.run.errors, Finding("DICT.TXZ", "needs too much memory to read"));
  EXPECT_EQ(FilesBbs(), "DICT.TXZ     No description given at upload\r\n");
  if (timed.peak_kilobytes >= 0) {
    EXPECT_LT(timed.peak_kilobytes, kMaxRunKilobytes);
  }
  // Within the reader's memory it is read: the same zeros, a 64 MB
  // dictionary (xz -9 uses that).
  WriteFile(board_.drive_c() + "/FILES/FILES.BBS", "");
  Put("DICT.TXZ", XzTarWithDictionary(300u << 20, "Behind 300 MB of zeros\r\n", 64u << 20));
  TimedRun fits = RunOnBoard(board_);
  EXPECT_EQ(fits.run.errors, "");
  EXPECT_EQ(FilesBbs(), "DICT.TXZ     Behind 300 MB of zeros\r\n");
}

// 150 KB of bzip2 streams of zeros, a tar member 8 GB long: each 4 KB of it
// is seconds of decoding, so the time bound, looked at between reads, was
// passed by seconds. The reader is killed at the bound.
TEST_F(HostileArchives, ABzip2OfZerosIsStoppedAtTheTimeBound) {
  Put("ZEROS.TBZ", Bzip2TarOfZeros(3000));
  TimedRun timed = RunOnBoard(board_);
  EXPECT_EQ(timed.run.errors, Finding("ZEROS.TBZ", "takes too long to read"));
  EXPECT_GE(timed.took, milliseconds(1900));
  EXPECT_LT(timed.took, milliseconds(3500));
}

// Five in one area took 40 s: the run's time for archives ends the reading,
// once told, and what comes after gets the fixed text unread.
TEST_F(HostileArchives, ARunOfThemIsHeldToTheRunsBound) {
  for (int i = 1; i <= 5; ++i) Put("ZEROS" + std::to_string(i) + ".TBZ", Bzip2TarOfZeros(3000));
  Put("ZGOOD.ZIP", MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "Never read"}}));
  TimedRun timed = RunOnBoard(board_, "quorv200", {{"QUORVELL_ARCHIVE_SECONDS", "3"}});
  EXPECT_EQ(timed.run.output, SummaryScreen(1, 6));
  EXPECT_EQ(timed.run.errors,
            Finding("ZEROS1.TBZ", "takes too long to read") +
                Finding("ZEROS2.TBZ",
                        "and the archives after it go unread: this run's 3 seconds for reading "
                        "archives (QUORVELL_ARCHIVE_SECONDS) are used up"));
  EXPECT_GE(timed.took, milliseconds(2900));
  EXPECT_LT(timed.took, milliseconds(4500));
  EXPECT_NE(FilesBbs().find("ZGOOD.ZIP    No description given at upload\r\n"), std::string::npos);
}

// The archive readers started by the run `run`: their last argument is its
// process id.
std::vector<pid_t> ReadersOf(pid_t run) {
  std::vector<pid_t> readers;
  DIR* proc = opendir("/proc");
  if (!proc) return readers;
  while (dirent* entry = readdir(proc)) {
    std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line;
    try {
      line = ReadFile("/proc/" + name + "/cmdline");
    } catch (const std::exception&) {
      continue;
    }
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
      std::size_t end = line.find('\0', at);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    // (Under qemu-user the emulator's own name comes first.)
    bool reader = std::any_of(words.begin(), words.end(), [](const std::string& word) {
      return word.ends_with("/quorvell-archive-reader");
    });
    if (reader && words.back() == std::to_string(run)) readers.push_back(std::stoi(name));
  }
  closedir(proc);
  return readers;
}

// Whether `pid` is a process still running: one that has ended but is not
// reaped yet (a zombie, where nothing reaps orphans) is not.
bool IsRunning(pid_t pid) {
  std::string stat;
  try {
    stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  } catch (const std::exception&) {
    return false;
  }
  std::size_t after_name = stat.rfind(')');
  return after_name != std::string::npos && after_name + 2 < stat.size() &&
         stat[after_name + 2] != 'Z' && stat[after_name + 2] != 'X';
}

// Whatever ends the run, SIGKILL included, ends its archive reader.
TEST_F(HostileArchives, TheReaderEndsWithTheRun) {
  Put("ZEROS.TBZ", Bzip2TarOfZeros(3000));
  for (int signal_number : {SIGKILL, SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(strsignal(signal_number));
    WriteFile(board_.drive_c() + "/FILES/FILES.BBS", "");
    RunOptions options;
    options.environment["QUORVELL_DESCRIPTIONS"] = "diz";
    pid_t run = board_.StartQuorv({"/B"}, options);
    ASSERT_GT(run, 0);
    std::vector<pid_t> readers;
    for (Clock::time_point give_up = Clock::now() + std::chrono::seconds(5);
         readers.empty() && Clock::now() < give_up;)
      readers = ReadersOf(run);
    ASSERT_EQ(readers.size(), 1u);
    kill(run, signal_number);
    int status;
    while (waitpid(run, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFSIGNALED(status));
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(1);
    while (IsRunning(readers[0]) && Clock::now() < give_up)
      std::this_thread::sleep_for(milliseconds(10));
    EXPECT_FALSE(IsRunning(readers[0])) << "the reader " << readers[0] << " outlived the run";
  }
}

TEST_F(HostileArchives, TheSmallOddities) {
  // An ar made by binutils: its members carry no file type.
  std::string ar = OnPath("ar");
  if (!ar.empty()) {
    TempDir folder;
    WriteFile(folder.path() + "/FILE_ID.DIZ", "A library, described\r\n");
    WriteFile(folder.path() + "/PART.O", std::string(2000, 'o'));
    RunOptions options;
    options.working_directory = folder.path();
    ASSERT_EQ(quorvell::testing::Run(ar, {"rcs", "LIB.A", "PART.O", "FILE_ID.DIZ"}, options).exit_status,
              0);
    Put("LIB.A", ReadFile(folder.path() + "/LIB.A"));
  }
  // Cut short: damaged, as a cut zip is, not "not an archive".
  std::string random(300000, '\0');
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>(i * 2654435761u >> 13);
  std::vector<ArchiveEntry> entries = {{"DATA.BIN", random}, {"FILE_ID.DIZ", "Never reached"}};
  Put("CUT.TGZ", MakeArchive(ArchiveFormat::kTarGz, entries).substr(0, 300));
  Put("CUT.TXZ", MakeArchive(ArchiveFormat::kTarXz, entries).substr(0, 300));
  Put("CUT.ZIP", MakeArchive(ArchiveFormat::kZip, entries).substr(0, 300));
  // A title and a query string: gone whole, not just their ESC.
  Put("OSC.ZIP", MakeArchive(ArchiveFormat::kZip,
                             {{"FILE_ID.DIZ", "\x1b]0;title\x07" "Chess\x1bP+q544e\x1b\\ for two"}}));
  TimedRun timed = RunOnBoard(board_);
  EXPECT_EQ(timed.run.errors, Finding("CUT.TGZ", "is damaged") + Finding("CUT.TXZ", "is damaged") +
                                  Finding("CUT.ZIP", "is damaged"));
  EXPECT_EQ(FilesBbs(), "CUT.TGZ      No description given at upload\r\n"
                        "CUT.TXZ      No description given at upload\r\n"
                        "CUT.ZIP      No description given at upload\r\n" +
                            std::string(ar.empty() ? "" : "LIB.A        A library, described\r\n") +
                            "OSC.ZIP      Chess for two\r\n");
}

}  // namespace
}  // namespace quorvell::testing
