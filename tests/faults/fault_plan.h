// The faults a test asks the fault-injecting build to inject, read from
// QUORVELL_TEST_FAULTS: comma-separated rules, each naming one operation.
//
//   append-open[:N]:access   the Nth open for appending (default the first)
//                            fails with access denied (error 75)
//   append-open[:N]:erofs    ... fails with a write-protected disk (error 70)
//   append-write:N:partial   the Nth line write puts half its bytes into the
//                            file, then reports an incomplete write (error 61)
//   append-write:N:full      the Nth line write puts nothing into the file and
//                            reports an incomplete write (error 61)
//   append-write:N:eio       the Nth line write puts half its bytes into the
//                            file, then reports a general failure (error 57)
//   append-write:N:replace:PATH
//                            before the Nth line write, the host file PATH is
//                            replaced as an editor saves it: a copy of it as
//                            it stands is written beside it and renamed over
//                            it; the write then goes on as asked
//   display:clear:N[:E]      the display raises error E (default 57) when it
//                            is shown the Nth cleared screen of the run
//   display:handler[:E]      the same as display:clear:2[:E]: the first screen
//                            cleared after the start banner, which is the
//                            error handler's banner in a batch run that fails
//   folder-read:NAME:eio     a read of a host folder stops with an I/O
//                            error where it meets the entry NAME: NAME and
//                            the entries after it are never seen
//   look-up-delay:US         every look-up of a folder entry by the built-in
//                            listing takes US microseconds longer, as on a
//                            slow network file system
//
// Each rule but the delay fires once. Counts start at 1 and cover the whole
// run.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_errors.h"

namespace quorvell::faults {

struct FaultRule {
  enum class Where { kAppendOpen, kAppendWrite, kDisplayClear, kFolderRead } where;
  int occurrence = 1;
  // What an append open or write reports.
  DosFault fault = DosFault::IncompleteWrite();
  // Whether a faulty write puts half of its bytes into the file first.
  bool writes_half = false;
  // The error number the display raises.
  int display_error = 0;
  // The entry a folder read stops at.
  std::string entry{};
  // The host file a write replaces first; empty for none.
  std::string replaced_path{};
};

struct FaultPlan {
  std::vector<FaultRule> rules;
  std::chrono::microseconds look_up_delay{0};
};

// The plan, or nothing (with `problem` set) when the text is not a plan.
std::optional<FaultPlan> ParseFaultPlan(std::string_view text, std::string& problem);

inline constexpr const char* kFaultPlanVariable = "QUORVELL_TEST_FAULTS";

}  // namespace quorvell::faults
