/*
 * Reads the drive letter off a DOS name and finds the host folder its variable names.
 * IsDriveMapped wraps an Environment as a lookup, so that it follows the same rule as DriveRoot.
 */
#include "platform/drive_letters.h"

#include "platform/text.h"

namespace quorvell {

std::optional<char> DriveLetterOf(std::string_view dos_name) {
  if (dos_name.size() < 2 || dos_name[1] != ':') return std::nullopt;
  char letter = UpperCase(dos_name[0]);
  if (letter >= 'A' && letter <= 'Z') return letter;
  return std::nullopt;
}

std::string DriveVariable(char drive) { return std::string("QUORVELL_DRIVE_") + drive; }

std::optional<std::string> DriveRoot(const EnvironmentLookup& environment, char drive) {
  // DriveVariable appends the letter as given, so it is raised first: 'c' asks for
  // QUORVELL_DRIVE_C.
  std::optional<std::string> root = environment(DriveVariable(UpperCase(drive)));
  if (!root || root->empty()) return std::nullopt;
  return root;
}

bool IsDriveMapped(const Environment& environment, char drive) {
  return DriveRoot([&](const std::string& name) { return environment.Get(name); }, drive)
      .has_value();
}

}  // namespace quorvell
