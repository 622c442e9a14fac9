#include "listing/maintain_area.h"

#include "area/area_config.h"
#include "failure/stages.h"
#include "listing/add_entry.h"
#include "listing/dir_line.h"
#include "listing/list_area_folder.h"
#include "run/run_state.h"

namespace quorvell {

namespace {
constexpr int kListingHeaderLines = 4;
}  // namespace

void ReadListingKeys(RunState& run) {
  Channels& channels = run.channels;
  channels.OpenForReading(kFilesBbsChannel, FilesBbsName(run.area_path));
  run.listing_keys.Clear();
  while (!channels.AtEnd(kFilesBbsChannel)) {
    Text line = channels.ReadTextLine(kFilesBbsChannel);
    if (IsNameLine(line)) run.listing_keys.AddNameLine(line);
  }
  channels.Close(kFilesBbsChannel);
}

void MaintainArea(RunState& run) {
  Channels& channels = run.channels;

  run.routine_name = stage::kSubroutine;
  if (!run.area_path.empty() && run.area_path.back() == '\\') run.area_path.pop_back();

  run.routine_name = stage::kCreateNewFile;
  ListAreaFolder(run.interpreter, run.environment, run.area_path);

  run.opened_file_name = FilesBbsName(run.area_path);
  run.routine_name = stage::kOpenFilesBbs;
  ReadListingKeys(run);

  run.opened_file_name = kListingFileName;
  run.routine_name = stage::kOpenNewFile;
  channels.OpenForReading(kDirListingChannel, kListingFileName);
  for (int i = 0; i < kListingHeaderLines; ++i) channels.ReadTextLine(kDirListingChannel);

  run.routine_name = stage::kOpenFilesBbsForAppending;
  run.opened_file_name = FilesBbsName(run.area_path);
  channels.OpenForAppending(kFilesBbsChannel, run.opened_file_name);

  while (!channels.AtEnd(kDirListingChannel)) {
    Text dir_line = channels.ReadTextLine(kDirListingChannel);
    std::optional<Text> name_key = NameKeyOfDirLine(dir_line);
    if (name_key && IsNewFile(run.listing_keys, *name_key)) AddEntry(run, *name_key);
  }

  run.routine_name = stage::kCloseFiles;
  channels.CloseAll();
}

}  // namespace quorvell
