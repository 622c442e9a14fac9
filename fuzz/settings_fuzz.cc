// Fuzzes the reading of the settings file: whatever its bytes, every setting
// it keeps is a key of the table holding a value that key takes, from a line
// the text has, and every complaint names the file and a line of it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/settings/setting_keys.h"
#include "platform/settings/settings_file.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  quorvell::SettingsFile file = quorvell::ParseSettingsText("Q.INI", text);
  long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) +
               (text.empty() || text.back() == '\n' ? 0 : 1);
  for (const auto& [variable, setting] : file.values) {
    const quorvell::SettingKey* key = quorvell::SettingOfVariable(variable);
    Check(key != nullptr);
    Check(!setting.value.empty() && key->valid(setting.value));
    Check(setting.line >= 1 && setting.line <= lines);
    Check(setting.value.size() <= quorvell::kLongestSettingsLine);
  }
  Check(static_cast<long>(file.complaints.size()) <= lines);
  for (const std::string& complaint : file.complaints) Check(complaint.starts_with("Q.INI line "));
  return 0;
}
