#include "platform/drive_letters.h"

namespace quorvell {

std::optional<char> DriveLetterOf(std::string_view dos_name) {
  if (dos_name.size() < 2 || dos_name[1] != ':') return std::nullopt;
  char letter = dos_name[0];
  if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z') return letter;
  return std::nullopt;
}

std::string DriveVariable(char drive) { return std::string("QUORVELL_DRIVE_") + drive; }

bool IsDriveMapped(const Environment& environment, char drive) {
  std::optional<std::string> root = environment.Get(DriveVariable(drive));
  return root && !root->empty();
}

}  // namespace quorvell
