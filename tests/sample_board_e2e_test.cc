// The sample board that scripts/make-sample-board.sh builds, run as a sysop
// would run it, so that the sample and what it promises stay true.
#include <gtest/gtest.h>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/sample_board.h"

namespace quorvell::testing {
namespace {

constexpr char kBatch[] = "No description given at upload\r\n";

TEST(SampleBoard, ABatchRunSearchesThreeAreasAndAddsFourFiles) {
  Board board;
  MakeSampleBoard(board);
  std::string games_before = ReadFile(board.drive_c() + "/FILES/GAMES/FILES.BBS");

  RunResult run = board.RunQuorv({"/B"});

  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, SummaryScreen(3, 4));
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/UPLOADS/FILES.BBS"),
            "GOLF.ZIP     Eighteen holes of ASCII golf\r\n"
            "             (needs a colour screen)\r\n"
            "-------------------------------------------\r\n"
            "NOTES.TXT    Notes from the sysop\r\n"
            "CHESS.ZIP    " + std::string(kBatch) +
            "README.      " + kBatch +
            "TETRIS.ARC   " + kBatch);
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/GAMES/FILES.BBS"), games_before);
  // The unended last line was ended and the end-of-file mark removed.
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/UTILS/FILES.BBS"),
            "PKZ204G.EXE  The zipper\r\n"
            "LIST.COM     File viewer\r\n"
            "ARJ.EXE      " + std::string(kBatch));

  RunResult again = board.RunQuorv({"/B"});
  EXPECT_EQ(again.exit_status, 0);
  EXPECT_EQ(again.output, SummaryScreen(3, 0));
}

}  // namespace
}  // namespace quorvell::testing
