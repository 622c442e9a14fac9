/*
 * Carries out a DIR command: creates the output file, renders the folder as text, writes it and
 * tells the result as a DirOutcome. DirText does the rendering without creating a file, so it also
 * serves a caller that keeps the text in memory. Names are resolved through HostResolver, and the
 * work then goes on from folder descriptors instead of path strings. The last three functions
 * translate an outcome into a screen message, a kind of failure and an exit status.
 */
#include "doscmd/dir_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <variant>

#include "doscmd/command_line.h"
#include "doscmd/dir_listing.h"
#include "doscmd/host_folder.h"
#include "platform/posix/files/resolver.h"
#include "platform/posix/write_all.h"

namespace quorvell {

// A fault other than an invalid drive, and a folder that cannot be read, both give the "File not
// found" text; `listed` becomes true only at the last return.
DirOutput DirText(std::string_view dos_path, const DosNames& names,
                  std::chrono::microseconds look_up_delay,
                  const std::vector<DirEntry>& also_listed) {
  HostResolver resolver(names);
  auto place = resolver.Folder(dos_path);
  auto* fault = std::get_if<DosFault>(&place);
  if (fault && fault->kind == DosFault::Kind::kCode && fault->code == kDosInvalidDrive)
    return {InvalidDriveText()};
  std::string dos_form = names.DosForm(dos_path);
  char drive = dos_form.front();
  if (fault) return {NotFoundText(drive, dos_form)};
  bool confined = std::get<HostFolderPlace>(place).confined;
  auto folder = ReadHostFolder(std::get<HostFolderPlace>(place).fd.get(),
                               [&](int folder_fd, const std::string& name) {
                                 // In a confined place a link is kept only if the resolver says it
                                 // stays within the drives; elsewhere every link passes.
                                 return !confined || resolver.StaysInDrives(folder_fd, name);
                               },
                               look_up_delay);
  if (!folder) return {NotFoundText(drive, dos_form)};

  FolderListing listing;
  listing.drive = drive;
  listing.dos_form = dos_form;
  listing.at_drive_root = dos_form.size() == 3;  // "C:\"
  listing.self = std::move(folder->self);
  listing.parent = std::move(folder->parent);
  listing.host_entries = std::move(folder->entries);
  // The extra entries are filtered and sorted with those read from the folder. One whose exact
  // name was already read is not shown twice: the earlier entry, with the host's own size and
  // stamp, stays.
  listing.host_entries.insert(listing.host_entries.end(), also_listed.begin(), also_listed.end());
  listing.free_bytes = folder->free_bytes;
  return {ListingText(listing), true};
}

DirOutcome RunDirCommand(const std::vector<std::string>& arguments, const DosNames& names,
                         std::chrono::microseconds look_up_delay) {
  auto request = ParseDirCommand(arguments);
  if (!request) return DirOutcome::kBadCommand;

  auto created = HostResolver(names).File(request->output, /*for_creation=*/true,
                                         /*follow_last_link=*/false);
  if (auto* fault = std::get_if<DosFault>(&created))
    return fault->kind == DosFault::Kind::kCode && fault->code == kDosInvalidDrive
               ? DirOutcome::kInvalidOutputDrive
               : DirOutcome::kNotCreated;
  const HostEntry& entry = std::get<HostEntry>(created);
  // Never through a link, and never waiting on a FIFO put in the file's place.
  int fd = openat(entry.folder.get(), entry.name.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return DirOutcome::kNotCreated;

  // When the output file lies in the listed folder it shows a size of 0, because it has just been
  // truncated and nothing is written until the text is complete.
  DirOutput output = DirText(request->path, names, look_up_delay);
  bool written = WriteAll(fd, output.text);
  // Saved before close can overwrite it. An error from close counts only if the writing went well,
  // so the first cause decides between kDiskFull and kWriteFailed.
  int write_error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    write_error = errno;
  }
  if (!written) {
    // Half a listing would pass the files it misses for gone.
    unlinkat(entry.folder.get(), entry.name.c_str(), 0);
    bool full = write_error == ENOSPC || write_error == EDQUOT || write_error == EFBIG;
    return full ? DirOutcome::kDiskFull : DirOutcome::kWriteFailed;
  }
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
    // Nothing for the screen: the listing, or DIR's own message, already stands in the output
    // file.
    case DirOutcome::kListed:
    case DirOutcome::kNothingListed:
      break;
  }
  return {};
}

bool IsWriteFailure(DirOutcome outcome) {
  return outcome == DirOutcome::kWriteFailed || outcome == DirOutcome::kDiskFull;
}

// An output file that holds only one of DIR's messages counts as 1, although it was written in
// full.
int ExitStatus(DirOutcome outcome) { return outcome == DirOutcome::kListed ? 0 : 1; }

}  // namespace quorvell
