// Which new files a run leaves out: those matching a mask of
// QUORVELL_IGNORE, empty ones with QUORVELL_SKIP_EMPTY, and those changed
// less than QUORVELL_SETTLE_SECONDS before the run began. All off unless set.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/dir/dos_mask.h"
#include "platform/environment.h"
#include "platform/file_service.h"

namespace quorvell {

struct LeaveOutMask {
  DosMask mask;
  std::string reason;  // "ignored by *.TMP"
};

struct UploadRules {
  // Tried in order; the first that matches gives the reason.
  std::vector<LeaveOutMask> masks;
  bool skip_empty = false;
  std::chrono::seconds settle{0};

  // Whether a file's facts are asked for at all.
  bool LooksAtFiles() const { return skip_empty || settle.count() > 0; }
};

// The rules the settings give; a value that is no good is reported on
// `diagnostics` and leaves its rule off.
UploadRules ReadUploadRules(const Environment& settings, Diagnostics& diagnostics);

// Files a setting other than these makes the board's own (a description
// file read for its texts) are left out too, with their own reason.
void LeaveOutAlso(UploadRules& rules, DosMask mask, std::string reason);

// Why the file `dos_name` ("UPLOAD.TMP") is left out by its name; nullopt
// when no mask matches.
std::optional<std::string> LeftOutByName(const UploadRules& rules, std::string_view dos_name);

// Why a file with `facts` is left out by what it holds or when it changed;
// nullopt when it is not. No facts (the file is gone, or cannot be looked at)
// cannot show that it has settled.
std::optional<std::string> LeftOutByFacts(const UploadRules& rules,
                                          const std::optional<FileFacts>& facts,
                                          std::chrono::system_clock::time_point run_began);

}  // namespace quorvell
