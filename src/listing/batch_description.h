// The description a batch run gives a new file: the fixed text, or, when the
// sysop asks for it, one from the upload itself: its archive's FILE_ID.DIZ
// or DESC.SDI, or the area's DESCRIPT.ION; and one of those for Tab at a
// manual prompt.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "listing/descriptions.h"
#include "platform/text.h"

namespace quorvell {

struct RunState;

inline constexpr char kDescriptionsSetting[] = "QUORVELL_DESCRIPTIONS";
inline constexpr char kArchiveSecondsSetting[] = "QUORVELL_ARCHIVE_SECONDS";
inline constexpr std::chrono::seconds kDefaultArchiveTime{60};
inline constexpr std::chrono::seconds kLongestArchiveTime{1'000'000};

// Reads the settings for a batch run: QUORVELL_DESCRIPTIONS, a list of
// sources (diz, sdi, descript, in either case) separated by commas,
// blanks or both, in the order they are tried; an empty value is as if it
// were not set, and a value with any other word is reported and ignored.
// With an archive source, QUORVELL_ARCHIVE_SECONDS too: the whole number of
// seconds (1 to 1,000,000) that all the run's archive reading may take,
// 60 when it is not set; another value is reported and 60 holds.
void ReadDescriptionSetting(RunState& run);

struct BatchEntry {
  std::vector<Text> lines;  // the FILES.BBS lines, without their line ends
  DescriptionSource source = DescriptionSource::kBatchText;
};

// Whether a diagnostic is one that BatchEntryFor reports: a file whose
// archive could not give its description file, or a DESCRIPT.ION that
// cannot be read whole.
bool IsDescriptionDiagnostic(std::string_view line);

// The entry for the new file `name_key` in run.area_path: from the first of
// the run's description sources that gives a text, else the fixed text. A
// file whose archive cannot be read as asked is reported, with what it got
// instead; an archive without the description file, or with an empty one,
// passes to the next source silently.
BatchEntry BatchEntryFor(RunState& run, std::string_view name_key);

// With DESCRIPT.ION among the sources, that file is the area's own, never
// one to add: whether `name_key` is it.
bool IsDescriptionFileOfArea(const RunState& run, std::string_view name_key);

// The sources Tab takes a description from when the setting names none.
inline constexpr DescriptionSource kTabSources[] = {
    DescriptionSource::kFileIdDiz, DescriptionSource::kDescSdi, DescriptionSource::kDescriptIon};

// For a manual run: the setting as a batch run reads it, and the sources
// Tab asks (the setting's, or all three when it names none) into
// run.tab_sources, with QUORVELL_ARCHIVE_SECONDS when one is an archive's.
void ReadTabSetting(RunState& run);

// The entry Tab takes for the new file `name_key`: from the first of
// run.tab_sources that gives a text, as BatchEntryFor writes it from that
// source; none when none gives one. A file whose archive cannot be read as
// asked is reported, for the operator, who asked for it with Tab.
std::optional<BatchEntry> SourcedEntryForPrompt(RunState& run, std::string_view name_key);

}  // namespace quorvell
