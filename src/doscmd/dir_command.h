// The interpreter's one job: run "/C dir [PATH] > FILE" on the host folders
// that the DOS names stand for, and say how it went.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace quorvell {

enum class DirOutcome {
  kListed,             // FILE holds the listing of the folder
  kNothingListed,      // FILE says "File not found" or "Invalid drive specification"
  kBadCommand,         // not a command this interpreter knows; no file touched
  kInvalidOutputDrive, // FILE is on a drive that does not exist
  kOutputFailed,       // FILE could not be created or written
};

struct DirOutput {
  std::string text;
  bool listed = false;  // a folder's listing, not one of DIR's messages
};

// What DIR writes for `dos_path` (empty: the current directory).
DirOutput DirText(std::string_view dos_path, const DosNames& names);

// Runs the interpreter's arguments (without the program name). FILE is
// created before the folder is read, so a FILE inside it is listed too, as
// under DOS.
DirOutcome RunDirCommand(const std::vector<std::string>& arguments, const DosNames& names);

// What the interpreter shows on its screen after `outcome`; empty for none.
std::string_view ScreenMessage(DirOutcome outcome);

int ExitStatus(DirOutcome outcome);

}  // namespace quorvell
