/*
 * Turns three settings into UploadRules and then tests files against them. ReadUploadRules starts
 * with each rule off and turns one on only when its value parses; Refuse reports the others.
 * LeaveOutAlso appends further masks behind those already there. LeftOutByName needs just a name,
 * while LeftOutByFacts needs the file's facts and the time the run began.
 */
#include "listing/upload_rules.h"

#include "platform/settings/setting_keys.h"
#include "platform/settings/setting_values.h"

namespace quorvell {

namespace {

constexpr char kEmpty[] = "empty";
constexpr char kStillChanging[] = "still changing";

// A variable set to nothing counts as unset, so it is not reported.
std::optional<std::string> Value(const Environment& settings, const char* variable) {
  std::optional<std::string> value = settings.Get(variable);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// "QUORVELL_SKIP_EMPTY=perhaps is not yes or no; empty files are added".
void Refuse(Diagnostics& diagnostics, const char* variable, const std::string& value,
            std::string_view so) {
  diagnostics.Report(std::string(variable) + "=" + value + " is not " +
                     SettingOfVariable(variable)->takes + "; " + std::string(so));
}

}  // namespace

UploadRules ReadUploadRules(const Environment& settings, Diagnostics& diagnostics) {
  UploadRules rules;
  if (auto value = Value(settings, kIgnoreSetting)) {
    std::vector<LeaveOutMask> masks;
    bool all_good = true;
    for (const std::string& item : ListItems(*value)) {
      std::optional<DosMask> mask = DosMask::Parse(item);
      // Parsing goes on after a bad item, but one is enough to drop the whole list.
      if (!mask) all_good = false;
      if (mask) masks.push_back({*mask, "ignored by " + item});
    }
    // A value that yields no items is refused as well.
    if (all_good && !masks.empty())
      rules.masks = std::move(masks);
    else
      Refuse(diagnostics, kIgnoreSetting, *value, "no file is ignored");
  }
  if (auto value = Value(settings, kSkipEmptySetting)) {
    if (std::optional<bool> yes = YesOrNo(*value))
      rules.skip_empty = *yes;
    else
      Refuse(diagnostics, kSkipEmptySetting, *value, "empty files are added");
  }
  if (auto value = Value(settings, kSettleSecondsSetting)) {
    if (std::optional<long> seconds = WholeNumberIn(*value, 0, kLongestSettleSeconds))
      rules.settle = std::chrono::seconds(*seconds);
    else
      Refuse(diagnostics, kSettleSecondsSetting, *value,
             "files are added however recently they changed");
  }
  return rules;
}

void LeaveOutAlso(UploadRules& rules, DosMask mask, std::string reason) {
  rules.masks.push_back({std::move(mask), std::move(reason)});
}

std::optional<std::string> LeftOutByName(const UploadRules& rules, std::string_view dos_name) {
  for (const LeaveOutMask& mask : rules.masks)
    if (mask.mask.Matches(dos_name)) return mask.reason;
  return std::nullopt;
}

std::optional<std::string> LeftOutByFacts(const UploadRules& rules,
                                          const std::optional<FileFacts>& facts,
                                          std::chrono::system_clock::time_point run_began) {
  // Tested before the age, so an empty file changed five seconds ago is called empty.
  if (rules.skip_empty && facts && facts->size == 0) return kEmpty;
  // With 600 seconds to settle, a change 599 seconds before the run is too recent; one exactly 600
  // before passes.
  if (rules.settle.count() > 0 && (!facts || facts->modified > run_began - rules.settle))
    return kStillChanging;
  return std::nullopt;
}

}  // namespace quorvell
