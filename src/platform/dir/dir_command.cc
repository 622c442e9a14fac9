/*
 * Carries a DIR command from its words to a written file, then maps the outcome to a screen
 * message and an exit status. The run parses, creates the output, reads and formats the folder,
 * and writes; a failed parse, creation or write ends it with an outcome of its own. A folder that
 * cannot be read does not end it, because the fault becomes text that is written like a listing.
 * Results of the file service are variants, so the fault is tested before the value is taken.
 */
#include "platform/dir/dir_command.h"

#include <variant>

#include "platform/dir/command_line.h"
#include "platform/dir/dir_listing.h"

namespace quorvell {

namespace {

bool IsInvalidDrive(const DosFault& fault) {
  return fault.kind == DosFault::Kind::kCode && fault.code == kDosInvalidDrive;
}

}  // namespace

DirOutput DirText(FileService& files, const DosNames& names, std::string_view dos_path) {
  auto read = files.ReadFolder(dos_path, IsDosShortName);
  auto* fault = std::get_if<DosFault>(&read);
  // This message has no header, so it needs no DOS form, and it leaves folder_fault empty. Other
  // faults get the header and are passed on.
  if (fault && IsInvalidDrive(*fault)) return {InvalidDriveText(), false, {}, {}, {}};
  std::string dos_form = names.DosForm(dos_path);
  char drive = dos_form.front();
  if (fault) return {NotFoundText(drive, dos_form), false, *fault, {}, {}};

  FolderContents& folder = std::get<FolderContents>(read);
  FolderListing listing;
  listing.drive = drive;
  listing.dos_form = dos_form;
  listing.at_drive_root = dos_form.size() == 3;  // "C:\"
  listing.self = std::move(folder.self);
  listing.parent = std::move(folder.parent);
  listing.host_entries = std::move(folder.entries);
  listing.free_bytes = folder.free_bytes;
  DirOutput output;
  output.text = ListingText(listing, &output.twins);
  output.listed = true;
  output.left_out = std::move(folder.left_out);
  return output;
}

DirOutcome RunDirCommand(const std::vector<std::string>& arguments, FileService& files,
                         const DosNames& names, std::optional<DosFault>* fault_said,
                         std::vector<LeftOutEntry>* left_out, std::vector<CaseTwin>* twins) {
  auto request = ParseDirCommand(arguments);
  if (!request) return DirOutcome::kBadCommand;

  auto created = files.CreateWhole(request->output);
  if (auto* fault = std::get_if<DosFault>(&created)) {
    if (fault_said) *fault_said = *fault;
    return IsInvalidDrive(*fault) ? DirOutcome::kInvalidOutputDrive : DirOutcome::kNotCreated;
  }
  DirOutput output = DirText(files, names, request->path);
  // Handed over before the write, so the caller has both lists even when the write fails. The
  // text, the folder fault and the listed flag stay in `output` for the steps below.
  if (left_out) *left_out = std::move(output.left_out);
  if (twins) *twins = std::move(output.twins);
  if (auto fault = std::get<std::unique_ptr<WholeFile>>(created)->WriteAndClose(output.text)) {
    if (fault_said) *fault_said = *fault;
    return fault->kind == DosFault::Kind::kIncompleteWrite ? DirOutcome::kDiskFull
                                                           : DirOutcome::kWriteFailed;
  }
  // Reached only after a complete write, so a write fault is reported in place of a folder fault.
  if (fault_said && output.folder_fault) *fault_said = output.folder_fault;
  return output.listed ? DirOutcome::kListed : DirOutcome::kNothingListed;
}

std::string_view ScreenMessage(DirOutcome outcome) {
  switch (outcome) {
    case DirOutcome::kBadCommand:
      return message::kBadCommand;
    case DirOutcome::kInvalidOutputDrive:
      return message::kInvalidDrive;
    case DirOutcome::kNotCreated:
    case DirOutcome::kWriteFailed:
      return message::kFileCreationError;
    case DirOutcome::kDiskFull:
      return message::kInsufficientDiskSpace;
    case DirOutcome::kListed:
    case DirOutcome::kNothingListed:
      break;
  }
  return {};
}

bool IsWriteFailure(DirOutcome outcome) {
  return outcome == DirOutcome::kWriteFailed || outcome == DirOutcome::kDiskFull;
}

// kNothingListed gives 1 as well, although its file was written.
int ExitStatus(DirOutcome outcome) { return outcome == DirOutcome::kListed ? 0 : 1; }

}  // namespace quorvell
