// Drive letters of DOS names, and the host folders QUORVELL_DRIVE_X maps them to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace quorvell {

// The upper-case letter of a name that begins with "X:"; nullopt otherwise.
std::optional<char> DriveLetterOf(std::string_view dos_name);

// "QUORVELL_DRIVE_D": the variable that names drive D's host folder.
std::string DriveVariable(char drive);

// The host folder that `drive` (A to Z, either case) stands for: its
// variable's value, when it is set and not empty.
std::optional<std::string> DriveRoot(const EnvironmentLookup& environment, char drive);

// Whether `drive` has a host folder.
bool IsDriveMapped(const Environment& environment, char drive);

}  // namespace quorvell
