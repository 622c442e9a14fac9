// The text of a board check's report, and its exit status.
#pragma once

#include <string>

#include "check/board_check.h"

namespace quorvell {

inline constexpr int kCheckClean = 0;
inline constexpr int kCheckFindings = 1;
inline constexpr int kCheckImpossible = 2;

// Under "area N: PATH", one finding a line ("  new: CHESS.ZIP, not listed"),
// then the closing line of counts. Bytes outside printable ASCII are shown
// as their code page 437 glyphs in UTF-8.
std::string ReportText(const BoardReport& report);

// Impossible without any configuration file; findings when there are any.
int CheckExitStatus(const BoardReport& report);

inline constexpr char kNoConfigurationMessage[] =
    "no area configuration file (SYSTEM.BBS, SYSTEM1.BBS to SYSTEM99.BBS) in the current "
    "folder: run quorvell-check in the board's system folder";

}  // namespace quorvell
