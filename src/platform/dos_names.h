// DOS names taken apart: drive letters from QUORVELL_DRIVE_X, both
// separators, "." and ".." applied, ".." held at a drive's root.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/environment.h"

namespace quorvell {

// Where a name starts and the components to walk from there.
struct DosNameParts {
  enum class Start {
    kDrive,             // X:..., from the drive's host folder
    kHostRoot,          // a separator first: a host path
    kCurrentDirectory,  // anything else
  } start = Start::kCurrentDirectory;
  std::string drive_root;  // the drive's host folder, for kDrive
  // Neither "." nor a trailing dot is left; ".." only at the front of a name
  // relative to the current directory, where it climbs out of it.
  std::vector<std::string> components;
};

class DosNames {
 public:
  // `current_directory` is only shown: the DOS form of a relative name
  // starts from it. Names themselves resolve against the process's own
  // current directory.
  DosNames(EnvironmentLookup environment, std::string current_directory);

  // The parts of a DOS name, or the DOS fault of an invalid drive.
  std::variant<DosNameParts, DosFault> Parts(std::string_view dos_name) const;

  // The host folder that `drive` (A to Z, either case) stands for.
  std::optional<std::string> DriveRoot(char drive) const;

  // The DOS spelling of a name, upper case: "C:\FILES\GAMES" (a host path
  // without a drive is shown on drive C).
  std::string DosForm(std::string_view dos_name) const;

 private:
  EnvironmentLookup environment_;
  std::string current_directory_;
};

// Splits a name at `\` and `/`, several in a row counting as one.
std::vector<std::string> SplitDosComponents(std::string_view path);

}  // namespace quorvell
