#include "listing/batch_description.h"

#include "listing/descriptions.h"
#include "listing/description_text.h"
#include "listing/listing_keys.h"
#include "platform/archive/archive_reader.h"
#include "platform/failure.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

constexpr std::string_view kFixedDescriptionUsed = "; the fixed description is used";

DizFound SearchArchive(RunState& run, const Text& file_name) {
  std::unique_ptr<InputFile> file;
  try {
    // Opening each file by its whole name would read the folder afresh for
    // every one of an area's new files.
    if (!run.area_files || run.area_files_index != run.area_index) {
      run.area_files = run.files.OpenFolder(UpperCase(run.area_path));
      run.area_files_index = run.area_index;
    }
    file = run.area_files->OpenForReading(UpperCase(file_name));
  } catch (const Failure&) {
    // A file that cannot be opened takes the fixed text like any other
    // that gives no description; the run goes on.
    return {DizSearch::kUnreadable, {}};
  }
  return FindFileIdDiz(*file);
}

}  // namespace

void ReadDescriptionSetting(RunState& run) {
  run.descriptions_from_diz = false;
  std::optional<std::string> value = run.environment.Get(kDescriptionsSetting);
  if (!value || value->empty()) return;
  if (UpperCase(*value) == "DIZ") {
    run.descriptions_from_diz = true;
    return;
  }
  run.diagnostics.Report(std::string(kDescriptionsSetting) + "=" + *value +
                         " is not a known setting (only diz is); the fixed description is used");
}

bool IsDescriptionDiagnostic(std::string_view line) {
  return line.ends_with(kFixedDescriptionUsed) && !line.starts_with(kDescriptionsSetting);
}

BatchEntry BatchEntryFor(RunState& run, std::string_view name_key) {
  BatchEntry fixed{{Joined(name_key, kBatchDescription)}, DescriptionSource::kBatchText};
  if (!run.descriptions_from_diz) return fixed;
  Text file_name = FileNameOfKey(name_key);
  Text dos_name = run.area_path + "\\" + file_name;
  DizFound found = SearchArchive(run, file_name);
  if (found.outcome != DizSearch::kFound) {
    if (found.outcome != DizSearch::kAbsent)
      run.diagnostics.Report(UpperCase(dos_name) + " " + std::string(DizSearchText(found.outcome)) +
                             std::string(kFixedDescriptionUsed));
    return fixed;
  }
  std::vector<Text> description = DescriptionLines(found.text);
  if (description.empty()) return fixed;
  return {EntryLines(name_key, description), DescriptionSource::kFileIdDiz};
}

}  // namespace quorvell
