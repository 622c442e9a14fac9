// The whole job on small boards, through the installed binaries.
#include <gtest/gtest.h>

#include "support/board.h"

namespace quorvell::testing {
namespace {

TEST(SweepEndToEnd, EmptyBoardSearchesNoArea) {
  Board board;
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_NE(run.output.find("File Areas Searched:   0\n# of New Files Found:  0\n"),
            std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace quorvell::testing
