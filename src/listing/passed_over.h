// The new files a run passes over instead of adding them, and why: a name
// line's first word names the file already, the upload settings leave it
// out, or its line would never read back as its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace quorvell {

struct RunState;

enum class PassedOverKind {
  kListed,      // a name line's first word names it
  kLeftOut,     // a rule of the upload settings
  kUnlistable,  // its line would begin with "-"
};

struct PassedOver {
  PassedOverKind kind;
  Text name_key;
  std::string reason;  // for kLeftOut: "ignored by *.TMP", "empty", "still changing"
};

// Whether the run passes over `name_key`, a file IsNewFile found new. A file
// left out is logged with its reason, an unlistable one reported on the
// diagnostics; each is kept in run.passed_over for the area.
bool PassesOver(RunState& run, std::string_view name_key);

// Why the run would pass over `name_key`, none when it would add it; with
// nothing logged, reported or kept (for counting ahead of the walk).
std::optional<PassedOver> WhyPassedOver(RunState& run, std::string_view name_key);

}  // namespace quorvell
