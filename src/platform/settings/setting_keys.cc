/*
 * Holds one table of settings, built by MakeKeys on first use, which the lookups and the lists for
 * error messages read. Each entry pairs a section and key with an environment variable and carries
 * a function that judges a value's text. Those functions only accept or refuse; they do not hand
 * back the value they parsed. Section and key names are matched blind to case, variable names
 * exactly.
 */
#include "platform/settings/setting_keys.h"

#include "platform/dir/dos_mask.h"
#include "platform/drive_letters.h"
#include "platform/interpreter.h"
#include "platform/settings/setting_values.h"
#include "platform/text.h"

namespace quorvell {

namespace {

// A section used in MakeKeys must stand here too, or IsSettingsSection will not know it and
// SectionList will leave it out. The order is the one SectionList prints.
constexpr std::string_view kSections[] = {"drives", "run", "descriptions", "uploads"};
constexpr long kLongestSeconds = 1'000'000;

bool AnyValue(std::string_view) { return true; }

// Leaves the verdict to InterpreterBoundFrom, so a value is good here exactly when that function
// has no complaint about it.
bool InterpreterSeconds(std::string_view value) {
  return !InterpreterBoundFrom(std::string(value)).complaint;
}

bool AreaErrors(std::string_view value) {
  return EqualBlindToCase(value, "stop") || EqualBlindToCase(value, "continue");
}

// Zero is allowed here, while ArchiveSeconds starts at 1.
bool LockSeconds(std::string_view value) {
  return WholeNumberIn(value, 0, kLongestSeconds).has_value();
}

bool ArchiveSeconds(std::string_view value) {
  return WholeNumberIn(value, 1, kLongestSeconds).has_value();
}

bool SettleSeconds(std::string_view value) {
  return WholeNumberIn(value, 0, kLongestSettleSeconds).has_value();
}

// One unknown item refuses the whole list. A value made only of commas and blanks has no items and
// is refused as well.
bool Sources(std::string_view value) {
  std::vector<std::string> items = ListItems(value);
  for (const std::string& item : items)
    if (!EqualBlindToCase(item, "diz") && !EqualBlindToCase(item, "sdi") &&
        !EqualBlindToCase(item, "descript"))
      return false;
  return !items.empty();
}

// Every item must parse as a DOS mask, and there must be at least one.
bool Masks(std::string_view value) {
  std::vector<std::string> items = ListItems(value);
  for (const std::string& item : items)
    if (!DosMask::Parse(item)) return false;
  return !items.empty();
}

bool YesNo(std::string_view value) { return YesOrNo(value).has_value(); }

// The order of the pushes is the order in which SettingKeys is walked and KeyList names the keys.
// The text in `takes` is written by hand beside its check, so a changed range needs both changed.
std::vector<SettingKey> MakeKeys() {
  std::vector<SettingKey> keys;
  for (char drive = 'A'; drive <= 'Z'; ++drive)
    keys.push_back({"drives", std::string(1, drive), DriveVariable(drive), "",
                    "the host folder the drive stands for", AnyValue});
  // Gives " to 1000000", which follows the lowest value in three of the texts below.
  const std::string seconds = " to " + std::to_string(kLongestSeconds);
  keys.push_back({"run", "log", "QUORVELL_LOG", "", "the file the run log goes to", AnyValue});
  keys.push_back({"run", "interpreter_seconds", "QUORVELL_INTERPRETER_SECONDS",
                  std::to_string(kDefaultInterpreterBound.count()),
                  "a whole number of seconds from 1" + seconds, InterpreterSeconds});
  keys.push_back({"run", "area_errors", "QUORVELL_AREA_ERRORS", "stop", "stop or continue",
                  AreaErrors});
  keys.push_back({"run", "lock_seconds", "QUORVELL_LOCK_SECONDS", "30",
                  "a whole number of seconds from 0" + seconds, LockSeconds});
  keys.push_back({"descriptions", "sources", "QUORVELL_DESCRIPTIONS", "",
                  "a list of diz, sdi and descript", Sources});
  keys.push_back({"descriptions", "archive_seconds", "QUORVELL_ARCHIVE_SECONDS", "60",
                  "a whole number of seconds from 1" + seconds, ArchiveSeconds});
  keys.push_back({"uploads", "ignore", kIgnoreSetting, "",
                  "a list of DOS masks such as *.TMP (a base of up to 8 characters, an "
                  "extension of up to 3)",
                  Masks});
  keys.push_back({"uploads", "skip_empty", kSkipEmptySetting, "no", "yes or no", YesNo});
  keys.push_back({"uploads", "settle_seconds", kSettleSecondsSetting, "0",
                  "a whole number of seconds from 0 to " + std::to_string(kLongestSettleSeconds),
                  SettleSeconds});
  return keys;
}

// Joins items as a sentence does: three give "a, b and c", two give "a and b", one stands alone
// and none gives an empty text.
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The choice binds tighter than +=, so one separator is picked and then appended. With three
    // items, index 1 gets the comma and index 2, the last, gets " and ".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace

const std::vector<SettingKey>& SettingKeys() {
  // Built once and never changed afterwards, so the pointers that FindSettingKey and
  // SettingOfVariable return into it stay valid while the program runs.
  static const std::vector<SettingKey> keys = MakeKeys();
  return keys;
}

const SettingKey* FindSettingKey(std::string_view section, std::string_view key) {
  for (const SettingKey& setting : SettingKeys())
    if (EqualBlindToCase(setting.section, section) && EqualBlindToCase(setting.key, key))
      return &setting;
  return nullptr;
}

// The name must match letter for letter, unlike the section and key in FindSettingKey.
const SettingKey* SettingOfVariable(std::string_view variable) {
  for (const SettingKey& setting : SettingKeys())
    if (setting.variable == variable) return &setting;
  return nullptr;
}

bool IsSettingsSection(std::string_view section) {
  for (std::string_view known : kSections)
    if (EqualBlindToCase(known, section)) return true;
  return false;
}

std::string SectionList() {
  std::vector<std::string> sections;
  for (std::string_view section : kSections) sections.push_back("[" + std::string(section) + "]");
  return Listed(sections);
}

// The drives are summed up in words instead of listing 26 letters. An unknown section gives an
// empty text.
std::string KeyList(std::string_view section) {
  if (EqualBlindToCase(section, "drives")) return "the drive letters A to Z";
  std::vector<std::string> keys;
  for (const SettingKey& setting : SettingKeys())
    if (EqualBlindToCase(setting.section, section)) keys.push_back(setting.key);
  return Listed(keys);
}

}  // namespace quorvell
