// The sample board of scripts/make-sample-board.sh, for the tests that run on it.
#pragma once

#include "support/board.h"

namespace quorvell::testing {

// The sample in the board's folder, laid out as Board expects: the system
// folder bbs and drive C's folder c. A failure of the script fails the test.
void MakeSampleBoard(const Board& board);

}  // namespace quorvell::testing
