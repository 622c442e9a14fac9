// Batch runs killed with SIGKILL at random moments on a board with thousands
// of new files: every FILES.BBS must keep what it had and gain only whole
// lines, in listing order, and a later full run must finish the job. With
// descriptions from FILE_ID.DIZ the new files are archives, and entries of
// several lines must be gained whole too.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "support/archives.h"
#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAreas = 5;
constexpr int kFilesPerArea = 800;
constexpr int kListedAtStart = 100;  // of each area, already in FILES.BBS
constexpr int kKills = 25;
// More when none of the first ones happened to land among the appends.
constexpr int kMostKills = 60;
constexpr auto kKillBudget = std::chrono::seconds(30);

std::string FolderOf(int area) { return "AREA" + std::to_string(area); }

// Distinct bases of equal length, so that the listing order is plain; a few
// without extension, whose key ends in a full stop and blanks.
std::string FileName(int area, int index) {
  char base[16];
  std::snprintf(base, sizeof base, "A%dN%04d", area, index);
  static const char* extensions[] = {".ZIP", ".TXT", ".ARC", "", ".LZH"};
  return std::string(base) + extensions[index % 5];
}

// With descriptions from FILE_ID.DIZ: most files are archives whose DIZ
// gives an entry of three lines (the second keeps its indent); every fifth
// is one without a DIZ.
bool HasDiz(int index) { return index % 5 != 3; }

std::string DizOf(const std::string& name) {
  return "File " + name + "\r\n  its second line\r\n\r\nand a third\r\n";
}

std::string DizEntry(const std::string& key, const std::string& name) {
  return key + "File " + name + "\r\n" + std::string(15, ' ') + "its second line\r\n" +
         std::string(13, ' ') + "and a third\r\n";
}

struct Area {
  std::string files_bbs;          // host path
  std::string original;           // content at the start of the test
  std::vector<std::string> keys;  // of every file in the folder, listing order
};

// The parameter: descriptions from FILE_ID.DIZ.
class KilledRuns : public ::testing::TestWithParam<bool> {
 protected:
  bool diz() const { return GetParam(); }

  void SetUp() override {
    for (int area = 1; area <= kAreas; ++area) {
      board_.SetAreaPath(area, "C:\\" + FolderOf(area));
      Area a;
      std::string listing = "-- Uploads of area " + std::to_string(area) + "\r\n";
      for (int i = 0; i < kFilesPerArea; ++i) {
        std::string name = FileName(area, i);
        a.keys.push_back(NameKey(name.find('.') == std::string::npos ? name + "." : name));
        if (!diz()) {
          board_.PutFile(FolderOf(area) + "/" + name, "x");
          entries_[a.keys.back()] = a.keys.back() + std::string(kBatchDescription) + "\r\n";
        } else if (HasDiz(i)) {
          board_.PutFile(FolderOf(area) + "/" + name,
                         MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", DizOf(name)}}));
          entries_[a.keys.back()] = DizEntry(a.keys.back(), name);
        } else {
          board_.PutFile(FolderOf(area) + "/" + name,
                         MakeArchive(ArchiveFormat::kZip, {{"README", "no DIZ"}}));
          entries_[a.keys.back()] = a.keys.back() + std::string(kBatchDescription) + "\r\n";
        }
        if (i < kListedAtStart) listing += a.keys.back() + "Uploaded before\r\n";
      }
      a.files_bbs = board_.drive_c() + "/" + FolderOf(area) + "/FILES.BBS";
      a.original = listing;
      WriteFile(a.files_bbs, a.original);
      areas_.push_back(a);
    }
  }

  void RestoreOriginals() {
    for (const Area& a : areas_) WriteFile(a.files_bbs, a.original);
  }

  // quorv200 /B in its own process group, output thrown away.
  pid_t Start() const { return board_.StartQuorv({"/B"}, Options()); }

  // Every area gained whole lines only, each the next unlisted file in
  // listing order, and no area was begun before the ones before it were
  // finished. Returns whether some area was left half done.
  bool CheckAgainst(const std::vector<std::string>& before, const std::string& when) {
    bool left_half_done = false;
    bool later_areas_untouched = false;
    for (std::size_t n = 0; n < areas_.size(); ++n) {
      const Area& a = areas_[n];
      std::string after = ReadFile(a.files_bbs);
      std::vector<std::string> gained;
      std::size_t torn_at = std::string::npos;
      EXPECT_TRUE(GainedWholeEntries(before[n], after, EntryOf(), &gained, &torn_at))
          << when << ", area " << n + 1;
      if (torn_at != std::string::npos) {
        // The kernel's cut at a page boundary (see GainedWholeEntries):
        // taken away, so that the runs after it start from whole entries.
        ++page_cuts_;
        std::filesystem::resize_file(a.files_bbs, torn_at);
      }
      std::vector<std::string> listed = ListedKeys(before[n]);
      std::set<std::string> known(listed.begin(), listed.end());
      std::vector<std::string> unlisted;
      for (const std::string& key : a.keys)
        if (!known.count(key)) unlisted.push_back(key);
      bool in_order = gained.size() <= unlisted.size() &&
                      std::equal(gained.begin(), gained.end(), unlisted.begin());
      EXPECT_TRUE(in_order) << when << ", area " << n + 1
                            << ": the lines gained are not the next unlisted files";
      if (later_areas_untouched) {
        EXPECT_TRUE(gained.empty()) << when << ", area " << n + 1
                                    << " was begun before the one before it was done";
      }
      if (gained.size() < unlisted.size()) {
        later_areas_untouched = true;
        if (!gained.empty()) left_half_done = true;
      }
    }
    return left_half_done;
  }

  EntryOfKey EntryOf() const {
    return [this](const std::string& key) {
      auto entry = entries_.find(key);
      return entry == entries_.end() ? std::string() : entry->second;
    };
  }

  // With the setting when the test asks for it.
  RunOptions Options() const {
    RunOptions options;
    if (diz())
      options.environment["QUORVELL_DESCRIPTIONS"] = "diz";
    else
      options.unset.push_back("QUORVELL_DESCRIPTIONS");
    return options;
  }

  // A whole run.
  RunResult RunToTheEnd() const { return board_.RunQuorv({"/B"}, Options()); }

  std::vector<std::string> Snapshot() const {
    std::vector<std::string> contents;
    for (const Area& a : areas_) contents.push_back(ReadFile(a.files_bbs));
    return contents;
  }

  Board board_;
  std::vector<Area> areas_;
  std::map<std::string, std::string> entries_;  // by key, what a run appends
  int page_cuts_ = 0;
};

TEST_P(KilledRuns, LeaveOnlyWholeEntriesAndAFullRunFinishesTheJob) {
  // How long a whole run takes here (slower under the sanitizers), so that
  // the kills spread over all of it.
  auto started = Clock::now();
  RunResult timing_run = RunToTheEnd();
  auto full_run = Clock::now() - started;
  ASSERT_EQ(timing_run.exit_status, 0) << timing_run.output << timing_run.errors;
  ASSERT_NE(timing_run.output.find("# of New Files Found:  3500"), std::string::npos)
      << timing_run.output;
  RestoreOriginals();

  auto longest_delay = std::chrono::duration_cast<std::chrono::microseconds>(full_run) * 6 / 5;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay_of(0, std::max<long>(longest_delay.count(), 1000));

  int kills = 0, finished_before_kill = 0, areas_left_half_done = 0;
  auto budget_ends = Clock::now() + kKillBudget;
  std::bernoulli_distribution start_afresh(0.5);
  while ((kills < kKills || areas_left_half_done == 0) && kills < kMostKills &&
         Clock::now() < budget_ends) {
    // Half of the runs resume what killed runs left, half start from the old
    // listings, so that the kills keep finding work to interrupt.
    if (kills > 0 && start_afresh(random)) RestoreOriginals();
    std::vector<std::string> before = Snapshot();
    pid_t child = Start();
    ASSERT_GT(child, 0) << "cannot start quorv200";
    std::this_thread::sleep_for(std::chrono::microseconds(delay_of(random)));
    kill(-child, SIGKILL);  // the interpreter it may be running goes too
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ++kills;
    std::string when = "after kill " + std::to_string(kills);
    if (CheckAgainst(before, when)) ++areas_left_half_done;
    if (HasFailure()) break;
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << when;
      ++finished_before_kill;
      RestoreOriginals();  // nothing left to interrupt
    }
  }
  std::printf("%d kills (full run %lld ms): %d ran to the end first, %d left an area "
              "half done, %d cut at a page boundary\n",
              kills,
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(full_run).count()),
              finished_before_kill, areas_left_half_done, page_cuts_);
  RecordProperty("kills", kills);
  RecordProperty("areas_left_half_done", areas_left_half_done);
  RecordProperty("page_cuts", page_cuts_);
  EXPECT_GE(kills, 5) << "too few kills within the time budget";
  EXPECT_LT(finished_before_kill, kills) << "no kill interrupted a run";
  EXPECT_GT(areas_left_half_done, 0) << "no kill landed among the appends";

  std::vector<std::string> before = Snapshot();
  RunResult final_run = RunToTheEnd();
  EXPECT_EQ(final_run.exit_status, 0) << final_run.output << final_run.errors;
  EXPECT_EQ(final_run.errors, "");
  EXPECT_NE(final_run.output.find("File Areas Searched:   5"), std::string::npos)
      << final_run.output;
  CheckAgainst(before, "after the full run");
  for (std::size_t n = 0; n < areas_.size(); ++n) {
    std::vector<std::string> listed = ListedKeys(ReadFile(areas_[n].files_bbs));
    std::multiset<std::string> counted(listed.begin(), listed.end());
    for (const std::string& key : areas_[n].keys)
      EXPECT_EQ(counted.count(key), 1u) << "area " << n + 1 << ", \"" << key << "\"";
    EXPECT_EQ(listed.size(), areas_[n].keys.size()) << "area " << n + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Robust, KilledRuns, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "DescriptionsFromDiz" : "FixedDescription");
});

}  // namespace
}  // namespace quorvell::testing
