// The interpreter's one job: run "/C dir [PATH] > FILE" on the folders that
// the DOS names stand for, through the file services, and say how it went.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dir/dir_listing.h"
#include "platform/dos_names.h"
#include "platform/file_service.h"

namespace quorvell {

enum class DirOutcome {
  kListed,             // FILE holds the listing of the folder
  kNothingListed,      // FILE says "File not found" or "Invalid drive specification"
  kBadCommand,         // not a command this interpreter knows; no file touched
  kInvalidOutputDrive, // FILE is on a drive that does not exist
  kNotCreated,         // FILE could not be created
  kWriteFailed,        // FILE could not be written whole; removed
  kDiskFull,           // the same, for want of room
};

struct DirOutput {
  std::string text;
  bool listed = false;  // a folder's listing, not one of DIR's messages
  // Why the folder was not listed, when it was found but not read.
  std::optional<DosFault> folder_fault{};
  // Host entries of the folder the listing does not show: names that are no
  // DOS names (kUnwanted), links out of the drives.
  std::vector<LeftOutEntry> left_out{};
  std::vector<CaseTwin> twins{};  // names it shows once for several
};

// What DIR writes for `dos_path` (empty: the current directory), the folder
// read through `files`; `names` give its DOS form.
DirOutput DirText(FileService& files, const DosNames& names, std::string_view dos_path);

// Runs the interpreter's arguments (without the program name). FILE is
// created (never through a link) before the folder is read, so a FILE inside
// it is listed too, as under DOS. It is written whole or removed. When FILE
// cannot be created or written, or the folder not read, what the host said
// goes to `fault`; the entries the listing leaves out go to `left_out`, and
// the names it shows once for several to `twins`. Each when given.
DirOutcome RunDirCommand(const std::vector<std::string>& arguments, FileService& files,
                         const DosNames& names, std::optional<DosFault>* fault = nullptr,
                         std::vector<LeftOutEntry>* left_out = nullptr,
                         std::vector<CaseTwin>* twins = nullptr);

// What the interpreter shows on its screen after `outcome`; empty for none.
std::string_view ScreenMessage(DirOutcome outcome);
// Whether that message goes to standard error: the file is gone after a
// failed write, and standard output may be where it would have gone.
bool IsWriteFailure(DirOutcome outcome);

int ExitStatus(DirOutcome outcome);

}  // namespace quorvell
