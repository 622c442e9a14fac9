// Which drive a DOS name is on, and whether the host maps that drive.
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

// A drive is mapped when its variable is set and not empty.
bool IsDriveMapped(const Environment& environment, char drive);

}  // namespace quorvell
