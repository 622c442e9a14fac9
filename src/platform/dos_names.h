// DOS names on the host: drive letters from QUORVELL_DRIVE_X, both
// separators, ".." held at a drive's root, components matched blind to case.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "failure/dos_errors.h"

namespace quorvell {

using EnvironmentLookup =
    std::function<std::optional<std::string>(const std::string& name)>;

class DosNames {
 public:
  // `current_directory` is the host folder relative names start from.
  DosNames(EnvironmentLookup environment, std::string current_directory);

  // The host path of a DOS name, or the DOS fault (only an invalid drive is
  // found here; missing files and folders show when the path is opened).
  // With `for_creation`, a last component that does not exist is given in
  // upper case, as DOS would store it.
  std::variant<std::string, DosFault> HostPath(std::string_view dos_name,
                                               bool for_creation = false) const;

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

// The entry of `folder` that `name` means: an exact match first, otherwise
// the first case variant in byte order; nullopt when there is none.
std::optional<std::string> MatchEntryBlindToCase(const std::string& folder,
                                                 const std::string& name);

}  // namespace quorvell
