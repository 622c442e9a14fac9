#include "doscmd/dir_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <variant>

#include "doscmd/command_line.h"
#include "doscmd/dir_listing.h"
#include "doscmd/host_folder.h"
#include "platform/write_all.h"

namespace quorvell {

DirOutput DirText(std::string_view dos_path, const DosNames& names) {
  auto host_path = names.HostPath(dos_path);
  if (std::holds_alternative<DosFault>(host_path)) return {InvalidDriveText()};
  std::string dos_form = names.DosForm(dos_path);
  char drive = dos_form.front();
  auto folder = ReadHostFolder(std::get<std::string>(host_path));
  if (!folder) return {NotFoundText(drive, dos_form)};

  FolderListing listing;
  listing.drive = drive;
  listing.dos_form = dos_form;
  listing.at_drive_root = dos_form.size() == 3;  // "C:\"
  listing.self = std::move(folder->self);
  listing.parent = std::move(folder->parent);
  listing.host_entries = std::move(folder->entries);
  listing.free_bytes = folder->free_bytes;
  return {ListingText(listing), true};
}

DirOutcome RunDirCommand(const std::vector<std::string>& arguments, const DosNames& names) {
  auto request = ParseDirCommand(arguments);
  if (!request) return DirOutcome::kBadCommand;

  auto output_path = names.HostPath(request->output, /*for_creation=*/true);
  if (std::holds_alternative<DosFault>(output_path)) return DirOutcome::kInvalidOutputDrive;
  int fd = open(std::get<std::string>(output_path).c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return DirOutcome::kOutputFailed;

  DirOutput output = DirText(request->path, names);
  bool written = WriteAll(fd, output.text);
  if (close(fd) != 0) written = false;
  if (!written) return DirOutcome::kOutputFailed;
  return output.listed ? DirOutcome::kListed : DirOutcome::kNothingListed;
}

std::string_view ScreenMessage(DirOutcome outcome) {
  switch (outcome) {
    case DirOutcome::kBadCommand:
      return message::kBadCommand;
    case DirOutcome::kInvalidOutputDrive:
      return message::kInvalidDrive;
    case DirOutcome::kOutputFailed:
      return message::kFileCreationError;
    case DirOutcome::kListed:
    case DirOutcome::kNothingListed:
      break;
  }
  return {};
}

int ExitStatus(DirOutcome outcome) { return outcome == DirOutcome::kListed ? 0 : 1; }

}  // namespace quorvell
