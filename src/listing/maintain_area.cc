#include "listing/maintain_area.h"

#include <algorithm>

#include "area/area_config.h"
#include "failure/stages.h"
#include "listing/add_entry.h"
#include "listing/batch_description.h"
#include "listing/dir_line.h"
#include "listing/list_area_folder.h"
#include "listing/listing_findings.h"
#include "listing/listing_lines.h"
#include "listing/passed_over.h"
#include "listing/two_listings.h"
#include "listing/whole_dir_listing.h"
#include "platform/drive_letters.h"
#include "platform/failure.h"
#include "platform/interpreter.h"
#include "platform/lock_wait.h"
#include "platform/text_reader.h"
#include "run/run_log_events.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

// The listing read through once more by a reader of its own, which leaves
// it open for the walk.
class ListingReadAgain : public InputFile {
 public:
  explicit ListingReadAgain(InputFile& listing) : listing_(listing) {}
  std::size_t Read(char* buffer, std::size_t size) override { return listing_.Read(buffer, size); }

 private:
  InputFile& listing_;
};

// How many of the listing's entries the walk will ask for, for manual
// mode's prompts: the listing read as the walk reads it, then put back at
// its start. Counting stops where the walk would fail; it never fails
// itself. A listing that cannot go back to its start is not counted (none).
std::optional<long> CountNewFiles(RunState& run, InputFile& listing) {
  constexpr std::optional<std::uint64_t> kStart = 0;
  if (listing.Seek(0, SEEK_CUR) != kStart) return std::nullopt;
  long count = 0;
  try {
    TextReader reader(std::make_unique<ListingReadAgain>(listing));
    for (std::size_t i = 0; i < kDirListingHeaderLines; ++i) reader.ReadLine();
    while (!reader.AtEnd()) {
      std::optional<Text> name_key = NameKeyOfDirLine(reader.ReadLine());
      if (name_key && IsNewFile(run.listing_keys, *name_key) &&
          !IsDescriptionFileOfArea(run, *name_key) && !WhyPassedOver(run, *name_key))
        ++count;
    }
  } catch (const Failure&) {
  }
  if (listing.Seek(0, SEEK_SET) != kStart) Raise(kOtherDeviceFailure);
  return count;
}

// Another program that locks FILES.BBS (a run of another system folder on
// the same area, a board that maps DOS locks to the host's) is kept apart
// from before the keys are read to the area's last line. One that holds it
// past the wait fails the area, under the stage of the appends it kept off.
void LockListing(RunState& run, std::string_view name) {
  if (!run.lock_wait) {
    LockWait wait = LockWaitFrom(run.environment.Get("QUORVELL_LOCK_SECONDS"));
    if (wait.complaint) run.diagnostics.Report(*wait.complaint);
    run.lock_wait = wait.seconds;
  }
  switch (run.channels.LockKept(kFilesBbsChannel, *run.lock_wait)) {
    case FileLockOutcome::kLocked:
      return;
    case FileLockOutcome::kNoLocks:
      if (!run.said_no_file_locks)
        run.log.Record("area " + std::to_string(run.area_index) + ": " + std::string(name) +
                       ": its file system takes no lock, so the run goes on without one");
      run.said_no_file_locks = true;
      return;
    case FileLockOutcome::kHeld:
      break;
  }
  run.routine_name = stage::kOpenFilesBbsForAppending;
  RaiseWith(kPathFileAccessError,
            {.reason = "locked by another program for more than " +
                       std::to_string(run.lock_wait->count()) + " seconds",
             .todo = "run again once that program is done with it, or set "
                     "QUORVELL_LOCK_SECONDS to wait longer"});
}

// A FILES.BBS that another program replaced (renamed a new one over it, as
// an editor saves) or removed while the area was appended to: the lines
// went to a file no one will read again. They are not counted, and the
// area fails.
void FailIfReplaced(RunState& run, long new_files_before) {
  FileAtName now = run.channels.AppendedFileAtItsName(kFilesBbsChannel);
  if (now == FileAtName::kSame) return;
  run.new_file_count = new_files_before;
  LogCounts(run);
  run.routine_name = stage::kOpenFilesBbsForAppending;
  run.opened_file_name = FilesBbsName(run.area_path);
  if (now == FileAtName::kAnother)
    RaiseWith(kPathFileAccessError,
              {.reason = "replaced during the run by another program",
               .todo = "run again: the next run adds this area's new files to the listing now "
                       "in its place"});
  RaiseWith(kPathFileAccessError,
            {.reason = "removed during the run by another program",
             .todo = "put the listing back, then run again"});
}

}  // namespace

void ReadListingKeys(RunState& run) {
  Channels& channels = run.channels;
  Text name = UpperCase(FilesBbsName(run.area_path));
  // One open file for the keys and the appends, locked before the keys are
  // read; one this user may not write is read as ever, unlocked.
  channels.OpenForReadingThenAppending(kFilesBbsChannel, name, LineEnds::kFilesBbs);
  LockListing(run, name);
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
  channels.EndReading(kFilesBbsChannel);
  for (const Finding& finding : ShapeFindings(shape))
    run.diagnostics.Report(AreaDiagnostic(run.area_index, name, finding));
}

void MaintainArea(RunState& run) {
  Channels& channels = run.channels;
  LogCounts(run);
  run.passed_over.clear();

  run.routine_name = stage::kSubroutine;
  if (!run.area_path.empty() && run.area_path.back() == '\\') run.area_path.pop_back();

  run.routine_name = stage::kCreateNewFile;
  ListAreaFolder(run.interpreter, run.built_in_interpreter, run.files, run.environment,
                 run.area_path);
  LogLeftOut(run, run.built_in_interpreter.TakeLeftOut());

  run.opened_file_name = FilesBbsName(run.area_path);
  run.routine_name = stage::kOpenFilesBbs;
  RefuseTwoListings(run);
  ReadListingKeys(run);

  run.opened_file_name = kDirListingFile;
  run.routine_name = stage::kOpenNewFile;
  // A listing cut short (a full disk, an interpreter that died) would pass
  // its missing files for gone; none of it is used.
  std::optional<long> new_files;
  try {
    std::unique_ptr<InputFile> listing = OpenWholeDirListing(run.files, kDirListingFile);
    if (!listing) Raise(kInputPastEnd);
    if (run.run_mode == RunMode::kManual) new_files = CountNewFiles(run, *listing);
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

  // Whether FILES.BBS is still the file at its name is asked before the
  // first line and after the last: twice an area, never once a line.
  const long new_files_before = run.new_file_count;
  bool appended = false;
  long new_file_number = 0;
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
    // DESCRIPT.ION, with descript among the sources, is the area's own
    // file, never added, as the board's own files are not.
    if (name_key && IsNewFile(run.listing_keys, *name_key) &&
        !IsDescriptionFileOfArea(run, *name_key) && !PassesOver(run, *name_key)) {
      if (!appended) FailIfReplaced(run, new_files_before);
      appended = true;
      ++new_file_number;
      AddEntry(run, *name_key,
               {new_file_number, std::max(new_files.value_or(0), new_file_number), dir_line});
    }
  }
  if (appended) FailIfReplaced(run, new_files_before);

  run.routine_name = stage::kCloseFiles;
  channels.CloseAll();
}

}  // namespace quorvell
