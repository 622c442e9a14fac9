#include "listing/maintain_area.h"

#include "area/area_config.h"
#include "failure/stages.h"
#include "listing/add_entry.h"
#include "listing/dir_line.h"
#include "listing/list_area_folder.h"
#include "listing/listing_findings.h"
#include "listing/listing_lines.h"
#include "listing/whole_dir_listing.h"
#include "platform/drive_letters.h"
#include "platform/failure.h"
#include "platform/interpreter.h"
#include "run/run_log_events.h"
#include "run/run_state.h"

namespace quorvell {

void ReadListingKeys(RunState& run) {
  Channels& channels = run.channels;
  Text name = UpperCase(FilesBbsName(run.area_path));
  channels.OpenForReading(kFilesBbsChannel, name, LineEnds::kFilesBbs);
  run.listing_keys.Clear();
  long line_number = 0, name_lines = 0;
  ListingShape shape;
  try {
    shape = ReadListingLines(channels, kFilesBbsChannel, [&](long number, std::string_view line) {
      line_number = number;
      ++name_lines;
      run.listing_keys.AddNameLine(line);
    });
  } catch (Failure& failure) {
    // Said here, where the line is known; the error screen follows as ever.
    if (failure.number() == kOutOfTextSpace) {
      Finding full = KeysOverflowFinding(line_number, name_lines);
      failure.set_reason(full.what).set_todo(full.todo);
    }
    throw;
  }
  channels.Close(kFilesBbsChannel);
  for (const Finding& finding : ShapeFindings(shape))
    run.diagnostics.Report(AreaDiagnostic(run.area_index, name, finding));
}

void MaintainArea(RunState& run) {
  Channels& channels = run.channels;
  LogCounts(run);

  run.routine_name = stage::kSubroutine;
  if (!run.area_path.empty() && run.area_path.back() == '\\') run.area_path.pop_back();

  run.routine_name = stage::kCreateNewFile;
  ListAreaFolder(run.interpreter, run.built_in_interpreter, run.files, run.environment,
                 run.area_path);
  LogLeftOut(run, run.built_in_interpreter.TakeLeftOut());

  run.opened_file_name = FilesBbsName(run.area_path);
  run.routine_name = stage::kOpenFilesBbs;
  ReadListingKeys(run);

  run.opened_file_name = kDirListingFile;
  run.routine_name = stage::kOpenNewFile;
  // A listing cut short (a full disk, an interpreter that died) would pass
  // its missing files for gone; none of it is used.
  try {
    std::unique_ptr<InputFile> listing = OpenWholeDirListing(run.files, kDirListingFile);
    if (!listing) Raise(kInputPastEnd);
    channels.OpenForReading(kDirListingChannel, std::move(listing));
  } catch (Failure& failure) {
    // The built-in DIR's own message, kept for this line.
    if (std::optional<FailureDetails> trouble = run.built_in_interpreter.ListingTrouble()) {
      failure.set_reason(trouble->reason).set_todo(trouble->todo);
      if (trouble->run_wide) failure.mark_run_wide();
    }
    throw;
  }
  for (std::size_t i = 0; i < kDirListingHeaderLines; ++i)
    channels.ReadTextLine(kDirListingChannel);

  run.routine_name = stage::kOpenFilesBbsForAppending;
  run.opened_file_name = FilesBbsName(run.area_path);
  channels.OpenForAppending(kFilesBbsChannel, run.opened_file_name);

  for (long line = kDirListingHeaderLines + 1; !channels.AtEnd(kDirListingChannel); ++line) {
    Text dir_line = channels.ReadTextLine(kDirListingChannel);
    std::optional<Text> name_key;
    try {
      name_key = NameKeyOfDirLine(dir_line);
    } catch (Failure& failure) {
      // The stage names FILES.BBS; the listing is what is at fault.
      failure.set_subject(kDirListingFile)
          .set_reason("its line " + std::to_string(line) +
                      " holds no blank, as no DIR entry line does (a listing of another "
                      "layout?)");
      throw;
    }
    if (name_key && IsNewFile(run.listing_keys, *name_key)) AddEntry(run, *name_key);
  }

  run.routine_name = stage::kCloseFiles;
  channels.CloseAll();
}

}  // namespace quorvell
