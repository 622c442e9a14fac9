#include "platform/settings/settings_file.h"

#include <ini.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "platform/settings/setting_keys.h"
#include "platform/text.h"

namespace quorvell {

namespace {

// The key of a line the library is given after each line of the file: it
// hands back the section in force after that line. No line of the file can
// hold it, since lines with control characters are refused unread.
constexpr char kSectionProbe[] = "\x01";

struct LineRead {
  std::optional<std::string> section;  // in force after the line
  std::vector<std::pair<std::string, std::string>> settings;
  // A failure (no memory) may not pass through the library's C frames: it is
  // held here and raised again once the library has returned.
  std::exception_ptr failure;
};

int TakeLine(void* user, const char* section, const char* name, const char* value) {
  auto* read = static_cast<LineRead*>(user);
  try {
    if (std::string_view(name) == kSectionProbe)
      read->section = section;
    else
      read->settings.emplace_back(name, value ? value : "");
  } catch (...) {
    if (!read->failure) read->failure = std::current_exception();
  }
  return 1;
}

bool HoldsControlCharacter(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return (byte < 32 && byte != '\t') || byte == 127;
  });
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

class SettingsReader {
 public:
  explicit SettingsReader(std::string name) { file_.name = std::move(name); }

  void ReadLine(long number, std::string_view line) {
    if (line.size() > kLongestSettingsLine)
      return Complain(number, "the line is longer than " +
                                  std::to_string(kLongestSettingsLine) +
                                  " characters, the most one may hold; it is not read");
    if (HoldsControlCharacter(line))
      return Complain(number, "the line holds a control character; it is not read");
    // The library reads the line under the section in force, as it would
    // read it in the whole file.
    std::string text;
    if (!section_.empty()) text = "[" + section_ + "]\n";
    long line_in_text = section_.empty() ? 1 : 2;
    text.append(line);
    text += "\n";
    text += kSectionProbe;
    text += "=\n";
    LineRead read;
    int error = ini_parse_string(text.c_str(), TakeLine, &read);
    if (read.failure) std::rethrow_exception(read.failure);
    if (error == line_in_text || error < 0)
      return Complain(number,
                      "the line is no setting (key = value), section ([name]) or comment; it "
                      "is not read");
    if (WithoutLeadingBlanks(line).starts_with('[') && read.section) {
      section_ = *read.section;
      known_section_ = IsSettingsSection(section_);
      if (!known_section_)
        Complain(number, "there is no section [" + section_ + "] (there are " + SectionList() +
                             "); the settings under it are not read");
      return;
    }
    for (const auto& [key, value] : read.settings) Take(number, key, value);
  }

  SettingsFile Done() { return std::move(file_); }

 private:
  void Take(long number, const std::string& key, const std::string& value) {
    if (!known_section_) return;  // said once, at the section's line
    if (section_.empty())
      return Complain(number, key + " comes before any section; it is not read");
    const SettingKey* setting = FindSettingKey(section_, key);
    if (!setting)
      return Complain(number, "[" + section_ + "] has no key " + key + " (its keys are " +
                                  KeyList(section_) + "); it is not read");
    // A bad value, or none, leaves the setting at its default.
    file_.values.erase(setting->variable);
    if (value.empty()) return;
    if (!setting->valid(value)) {
      std::string in_force = setting->default_value.empty()
                                 ? "it stays unset"
                                 : "the default, " + setting->default_value + ", holds";
      return Complain(number, key + " = " + value + " is not " + setting->takes + "; " + in_force);
    }
    file_.values[setting->variable] = {value, number};
  }

  void Complain(long number, const std::string& what) {
    file_.complaints.push_back(file_.name + " line " + std::to_string(number) + ": " + what);
  }

  SettingsFile file_;
  std::string section_;
  // Before the first section, keys are refused one by one.
  bool known_section_ = true;
};

}  // namespace

SettingsFile ParseSettingsText(std::string name, std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  SettingsReader reader(std::move(name));
  long number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    reader.ReadLine(++number, line);
  }
  return reader.Done();
}

}  // namespace quorvell
