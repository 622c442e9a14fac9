// Writes that do not complete: a real file system that fills up, and torn or
// failing writes from the fault-injecting build. The line being written must
// vanish, the lines before it must stay, and the run must end on the error
// screen with exit status 1.
#include <gtest/gtest.h>

#include "support/board.h"
#include "support/robust_checks.h"
#include "support/tiny_file_system.h"

namespace quorvell::testing {
namespace {

constexpr const char* kBatchStage = "PRINT DESCRIPT (BATCH)";

std::string ListingOf(int lines, const std::string& prefix) {
  std::string listing;
  for (int i = 0; i < lines; ++i)
    listing += NameKey(prefix + std::to_string(i) + ".ZIP") + "Old line\r\n";
  return listing;
}

TEST(FullDisk, RealFileSystemFillsUpWithoutATornLine) {
  if (!RunningAsRoot()) GTEST_SKIP() << "mounting a tmpfs needs root";
  Board board;
  // Area 1 lies on the ordinary disk and is done before the full one.
  board.SetAreaPath(1, "C:\\GOOD");
  for (int i = 0; i < 10; ++i) board.PutFile("GOOD/G" + std::to_string(i) + ".ZIP");
  board.PutFile("GOOD/FILES.BBS", "");
  TinyFileSystem tiny(board.drive_c() + "/FULL", "64k");
  if (!tiny.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // Empty files cost the tmpfs no blocks: the listing alone fills it, at a
  // line that straddles a page boundary (lines are 45 bytes).
  board.SetAreaPath(2, "C:\\FULL");
  std::string old_lines = ListingOf(3, "OLD");
  board.PutFile("FULL/FILES.BBS", old_lines);
  for (int i = 0; i < 2000; ++i) board.PutFile("FULL/N" + std::to_string(10000 + i), "");
  board.SetAreaPath(3, "C:\\LATER");
  board.PutFile("LATER/L.ZIP");
  board.PutFile("LATER/FILES.BBS", "");

  RunResult run = board.RunQuorv({"/B"});

  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find(ErrorNumberLine(61, kBatchStage)), std::string::npos)
      << run.output;
  std::string full = ReadFile(board.drive_c() + "/FULL/FILES.BBS");
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(old_lines, full, &gained));
  EXPECT_GT(gained.size(), 1000u) << "the file system did not take the lines it had room for";
  EXPECT_LT(gained.size(), 2000u);
  std::string good = ReadFile(board.drive_c() + "/GOOD/FILES.BBS");
  EXPECT_TRUE(GainedWholeBatchLines("", good));
  EXPECT_EQ(ListedKeys(good).size(), 10u);
  EXPECT_EQ(ReadFile(board.drive_c() + "/LATER/FILES.BBS"), "");
}

struct TornWrite {
  const char* plan;
  int error;
  const char* old_content;   // of FILES.BBS
  std::size_t lines_kept;    // of those the run appended before the fault
};

void PrintTo(const TornWrite& c, std::ostream* out) { *out << c.plan; }

class FaultyWrites : public ::testing::TestWithParam<TornWrite> {};

TEST_P(FaultyWrites, CutTheLineBackAndKeepTheOnesBefore) {
  const TornWrite& c = GetParam();
  Board board;
  board.SetAreaPath(1, "C:\\AREA");
  for (int i = 0; i < 6; ++i) board.PutFile("AREA/NEW" + std::to_string(i) + ".ZIP");
  board.PutFile("AREA/FILES.BBS", c.old_content);
  board.SetAreaPath(2, "C:\\LATER");
  board.PutFile("LATER/L.ZIP");
  board.PutFile("LATER/FILES.BBS", "");

  RunResult run = RunFaultBuild(board, {"/B"}, c.plan);

  EXPECT_EQ(run.exit_status, 1) << run.output << run.errors;
  EXPECT_NE(run.output.find(ErrorNumberLine(c.error, kBatchStage)), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("File Areas Searched"), std::string::npos) << run.output;
  std::string after = ReadFile(board.drive_c() + "/AREA/FILES.BBS");
  std::string expected = c.old_content;
  if (c.lines_kept > 0) {
    // What the program does before its first line: no end-of-file marks at
    // the end, and an unended last line ended.
    while (!expected.empty() && expected.back() == 26) expected.pop_back();
    if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
    for (std::size_t i = 0; i < c.lines_kept; ++i)
      expected += NameKey("NEW" + std::to_string(i) + ".ZIP") +
                  std::string(kBatchDescription) + "\r\n";
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(ReadFile(board.drive_c() + "/LATER/FILES.BBS"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Plans, FaultyWrites,
    ::testing::Values(
        TornWrite{"append-write:3:partial", 61, "OLD.ZIP      Old line\r\n", 2},
        TornWrite{"append-write:3:full", 61, "OLD.ZIP      Old line\r\n", 2},
        TornWrite{"append-write:3:eio", 57, "OLD.ZIP      Old line\r\n", 2},
        TornWrite{"append-write:1:partial", 61, "", 0},
        TornWrite{"append-write:6:partial", 61, "OLD.ZIP      Old line\r\n", 5},
        // The first write also ends an unended last line; torn, the file must
        // be given back as it was, the missing line end included.
        TornWrite{"append-write:1:partial", 61, "OLD.ZIP      Old line", 0},
        TornWrite{"append-write:1:eio", 57, "OLD.ZIP      Old line", 0},
        TornWrite{"append-write:2:partial", 61, "OLD.ZIP      Old line", 1},
        // The end-of-file marks taken away before the first line come back
        // when that line cannot be written.
        TornWrite{"append-write:1:partial", 61, "OLD.ZIP      Old line\r\n\x1a", 0},
        TornWrite{"append-write:1:full", 61, "OLD.ZIP      Old line\r\n\x1a\x1a\x1a", 0},
        TornWrite{"append-write:2:eio", 57, "OLD.ZIP      Old line\r\n\x1a", 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace quorvell::testing
