/*
 * Joins two sources of settings, the environment and the parsed file, with the environment first.
 * Get and Origin look in the same order, so the origin named is that of the value in force.
 * FileDriveVariables and SettingsInForce walk the key table, so their lines come in its order.
 */
#include "platform/settings/settings.h"

#include "platform/settings/setting_keys.h"
#include "platform/text.h"

namespace quorvell {

std::optional<std::string> Settings::Get(const std::string& name) const {
  // Presence decides, not content: an empty value from the environment still hides the one in the
  // file.
  if (std::optional<std::string> value = environment_.Get(name)) return value;
  auto in_file = file_.values.find(name);
  if (in_file == file_.values.end()) return std::nullopt;
  return in_file->second.value;
}

std::optional<std::string> Settings::Origin(const std::string& name) const {
  if (environment_.Get(name)) return "the environment";
  auto in_file = file_.values.find(name);
  if (in_file == file_.values.end()) return std::nullopt;
  return file_.name + " line " + std::to_string(in_file->second.line);
}

std::vector<std::string> Settings::FileDriveVariables() const {
  std::vector<std::string> variables;
  for (const SettingKey& setting : SettingKeys()) {
    // A drive that the environment sets is passed over, so the file cannot override it.
    if (setting.section != "drives" || environment_.Get(setting.variable)) continue;
    auto in_file = file_.values.find(setting.variable);
    if (in_file != file_.values.end())
      variables.push_back(setting.variable + "=" + in_file->second.value);
  }
  return variables;
}

// Defaults are compared as text, not as numbers: with a default of "60", a value of "060" is still
// listed.
std::vector<std::string> SettingsInForce(const Settings& settings) {
  std::vector<std::string> lines;
  for (const SettingKey& setting : SettingKeys()) {
    std::optional<std::string> value = settings.Get(setting.variable);
    // An empty value is as if the setting were not there.
    if (!value || value->empty() || EqualBlindToCase(*value, setting.default_value)) continue;
    // Get found a value, so Origin finds its source and the dereference has something to read.
    lines.push_back(setting.variable + "=" + *value + ", from " +
                    *settings.Origin(setting.variable));
  }
  return lines;
}

}  // namespace quorvell
