// Helpers of the robustness tests: runs of the fault-injecting build, and the
// check that a FILES.BBS only ever gained whole lines.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/board.h"

namespace quorvell::testing {

inline constexpr std::string_view kBatchDescription = "No description given at upload";

// $QUORVELL_BUILD_DIR/quorv200_faults: the program with the fault layers.
std::string FaultBuildBinary();

// Like Board::RunQuorv, but the fault-injecting build with the fault plan
// `plan` (see faults/fault_plan.h).
RunResult RunFaultBuild(const Board& board, const std::vector<std::string>& arguments,
                        const std::string& plan, RunOptions options = {});

// The 13-column key the program writes for a file name ("FOO.ZIP" + blanks).
std::string NameKey(std::string_view file_name);

// Success when `after` is `before` followed by nothing but whole batch lines
// (key + batch description + CR LF) whose keys are neither in `before` nor
// repeated; the keys gained go to `gained`.
::testing::AssertionResult GainedWholeBatchLines(const std::string& before,
                                                 const std::string& after,
                                                 std::vector<std::string>* gained = nullptr);

// The bytes a run appends for the file of a 13-column key (its entry, line
// ends included), empty for a key it must not append.
using EntryOfKey = std::function<std::string(const std::string& key)>;

// Like GainedWholeBatchLines, but each entry gained must be `entry_of` its
// key, whole: entries of several lines are never cut.
//
// With `torn_at`, one exception is accepted and its offset put there: a
// last entry cut where the file crosses a page boundary (a multiple of
// 4096). Linux copies a write into the page cache a page at a time and
// gives up between pages when the process is being killed, so a single
// write that spans a page boundary can be cut there by SIGKILL.
::testing::AssertionResult GainedWholeEntries(const std::string& before, const std::string& after,
                                              const EntryOfKey& entry_of,
                                              std::vector<std::string>* gained = nullptr,
                                              std::size_t* torn_at = nullptr);

// The upper-cased first 13 characters of every line that begins with a
// character other than a blank or "-", as the program reads them.
std::vector<std::string> ListedKeys(const std::string& files_bbs);

// The line of the error-number screen for `number` during `stage`.
std::string ErrorNumberLine(int number, std::string_view stage);

bool RunningAsRoot();

// The user that runs the program where permissions matter (nobody).
inline constexpr uid_t kNobody = 65534;

// quorv200, doscmd and quorvell-check copied into <board>/bin, mode 0755, so
// that another user reaches them wherever this build lies; that folder's
// path.
std::string CopyBinariesInto(const Board& board);

// The words of setpriv that run `command` as kNobody, in no groups.
std::vector<std::string> AsNobody(const std::vector<std::string>& command);

}  // namespace quorvell::testing
