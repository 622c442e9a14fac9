// The description a batch run gives a new file: the fixed text, or, when the
// sysop asks for it, the one in the archive's FILE_ID.DIZ.
#pragma once

#include <string_view>
#include <vector>

#include "listing/descriptions.h"
#include "platform/text.h"

namespace quorvell {

struct RunState;

inline constexpr char kDescriptionsSetting[] = "QUORVELL_DESCRIPTIONS";

// Reads the setting for a batch run: "diz" in either case turns it on, an
// empty value is as if it were not set, and any other value is reported and
// ignored.
void ReadDescriptionSetting(RunState& run);

struct BatchEntry {
  std::vector<Text> lines;  // the FILES.BBS lines, without their line ends
  DescriptionSource source = DescriptionSource::kBatchText;
};

// Whether a diagnostic is one that BatchEntryFor reports: a file whose
// archive gave no description.
bool IsDescriptionDiagnostic(std::string_view line);

// The entry for the new file `name_key` in run.area_path. With descriptions
// from FILE_ID.DIZ, a file whose archive cannot give one is reported and
// gets the fixed text; an archive without a FILE_ID.DIZ, or with an empty
// one, gets it silently.
BatchEntry BatchEntryFor(RunState& run, std::string_view name_key);

}  // namespace quorvell
