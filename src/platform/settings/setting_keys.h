// Every setting the settings file can hold: its section and key there, the
// environment variable it stands for, its default and the values it takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

// The settings of uploads left out, read by the listing.
inline constexpr char kIgnoreSetting[] = "QUORVELL_IGNORE";
inline constexpr char kSkipEmptySetting[] = "QUORVELL_SKIP_EMPTY";
inline constexpr char kSettleSecondsSetting[] = "QUORVELL_SETTLE_SECONDS";
inline constexpr long kLongestSettleSeconds = 1'000'000;

struct SettingKey {
  std::string section;   // "uploads"
  std::string key;       // "settle_seconds"; a drive's letter in [drives]
  std::string variable;  // "QUORVELL_SETTLE_SECONDS"
  // The value in force when it is not set, as it would be written; empty
  // when nothing is in force then.
  std::string default_value;
  // What a good value is, for the line that refuses a bad one.
  std::string takes;
  bool (*valid)(std::string_view value);
};

// In the order the settings file's manual page gives them: the drives A to
// Z, then [run], [descriptions] and [uploads].
const std::vector<SettingKey>& SettingKeys();

// The key `key` of `section`, both blind to case; nullptr when there is no
// such key.
const SettingKey* FindSettingKey(std::string_view section, std::string_view key);

// The setting of the environment variable `variable`; nullptr for none.
const SettingKey* SettingOfVariable(std::string_view variable);

// Whether the settings file has the section (blind to case).
bool IsSettingsSection(std::string_view section);

// The sections ("[drives], [run], [descriptions] and [uploads]") or the
// keys of one ("ignore, skip_empty and settle_seconds"), for the lines that
// refuse an unknown one.
std::string SectionList();
std::string KeyList(std::string_view section);

}  // namespace quorvell
