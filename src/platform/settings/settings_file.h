// The settings file's text read into settings: [section] lines and
// "key = value" lines parsed by libinih one line at a time, so that every
// setting and every complaint knows its line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

// The library reads a line into 200 bytes, its CR, LF and end mark among
// them; a longer line is refused.
inline constexpr std::size_t kLongestSettingsLine = 197;
// A settings file is a few lines; anything larger is not one.
inline constexpr std::size_t kLargestSettingsFile = 65536;

struct FileSetting {
  std::string value;
  long line = 0;
};

struct SettingsFile {
  // How the lines name the file ("QUORVELL.INI"); empty when none was read.
  std::string name;
  // The settings it holds, by their environment variables.
  std::map<std::string, FileSetting> values;
  // One line each: unknown sections and keys, bad values, lines that are no
  // setting, and a file that could not be read. Each setting refused keeps
  // its default.
  std::vector<std::string> complaints;
};

// Reads `text`, the file's bytes, naming it `name` in the complaints. A
// later line for the same key wins; an empty value leaves the key unset.
SettingsFile ParseSettingsText(std::string name, std::string_view text);

}  // namespace quorvell
