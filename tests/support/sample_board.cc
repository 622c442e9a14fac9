/*
 * Builds the board by running its script under bash, with the script's errors shown on failure.
 */
#include "support/sample_board.h"

#include <gtest/gtest.h>

namespace quorvell::testing {

void MakeSampleBoard(const Board& board) {
  RunResult made = Run("/bin/bash", {SourceDir() + "/scripts/make-sample-board.sh", board.root()},
                       RunOptions{});
  ASSERT_EQ(made.exit_status, 0) << made.errors;
}

}  // namespace quorvell::testing
