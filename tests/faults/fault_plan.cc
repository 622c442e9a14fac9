/*
 * Turns a text of rules into a FaultPlan of faults for appends, display clears and folder reads,
 * with an optional look-up delay. ParseFaultPlan splits the text at commas and each rule at
 * colons, and the first part selects the function that reads the rest. Those functions return
 * nothing for a rule they cannot accept, and one such rule refuses the whole text. The parts are
 * views into the caller's text, which must stay alive during parsing.
 */
#include "faults/fault_plan.h"

#include <charconv>

#include "platform/failure.h"

namespace quorvell::faults {

namespace {

// Gives at least one part, even for empty text, so callers may read parts[0] unchecked. Empty
// parts are kept: "a::b" gives three.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<int> PositiveNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "3x", "", "0", "-2" and a value too large for an int are
  // all refused.
  if (error != std::errc() || end != text.data() + text.size() || value < 1)
    return std::nullopt;
  return value;
}

// Accepts "append-open:erofs" and "append-open:3:access"; without a number the rule's default
// occurrence stands.
std::optional<FaultRule> AppendOpenRule(const std::vector<std::string_view>& parts) {
  FaultRule rule{FaultRule::Where::kAppendOpen};
  std::string_view kind;
  if (parts.size() == 2) {
    kind = parts[1];
  } else if (parts.size() == 3) {
    auto n = PositiveNumber(parts[1]);
    if (!n) return std::nullopt;
    rule.occurrence = *n;
    kind = parts[2];
  } else {
    return std::nullopt;
  }
  if (kind == "access")
    rule.fault = DosFault::Code(kDosAccessDenied);
  else if (kind == "erofs")
    rule.fault = DosFault::Critical(CriticalError::kWriteProtected);
  else
    return std::nullopt;
  return rule;
}

std::optional<FaultRule> AppendWriteRule(const std::vector<std::string_view>& parts) {
  if (parts.size() < 3) return std::nullopt;
  auto n = PositiveNumber(parts[1]);
  if (!n) return std::nullopt;
  FaultRule rule{FaultRule::Where::kAppendWrite, *n};
  if (parts[2] == "replace" && parts.size() >= 4) {
    // The rest is the path, colons and all.
    for (std::size_t i = 3; i < parts.size(); ++i) {
      // Puts back the colons that SplitAt removed: the parts "C" and "\UP" become "C:\UP" again.
      if (i > 3) rule.replaced_path += ':';
      rule.replaced_path += parts[i];
    }
    if (rule.replaced_path.empty()) return std::nullopt;
    return rule;
  }
  if (parts.size() != 3) return std::nullopt;
  if (parts[2] == "partial") {
    rule.writes_half = true;
  } else if (parts[2] == "full") {
    rule.writes_half = false;
  } else if (parts[2] == "eio") {
    rule.fault = DosFault::Critical(CriticalError::kGeneralFailure);
    // This kind sets both the half write and the fault.
    rule.writes_half = true;
  } else {
    return std::nullopt;
  }
  return rule;
}

std::optional<FaultRule> DisplayRule(const std::vector<std::string_view>& parts) {
  FaultRule rule{FaultRule::Where::kDisplayClear};
  rule.display_error = kDeviceIoError;
  // Where an optional error number would stand: 2 in "display:handler:57", 3 in
  // "display:clear:4:57". Without one, kDeviceIoError stays; further parts are refused.
  std::size_t error_at;
  if (parts.size() >= 2 && parts[1] == "handler") {
    rule.occurrence = 2;
    error_at = 2;
  } else if (parts.size() >= 3 && parts[1] == "clear") {
    auto n = PositiveNumber(parts[2]);
    if (!n) return std::nullopt;
    rule.occurrence = *n;
    error_at = 3;
  } else {
    return std::nullopt;
  }
  if (parts.size() == error_at + 1) {
    auto error = PositiveNumber(parts[error_at]);
    if (!error) return std::nullopt;
    rule.display_error = *error;
  } else if (parts.size() != error_at) {
    return std::nullopt;
  }
  return rule;
}

std::optional<FaultRule> FolderReadRule(const std::vector<std::string_view>& parts) {
  if (parts.size() != 3 || parts[1].empty() || parts[2] != "eio") return std::nullopt;
  FaultRule rule{FaultRule::Where::kFolderRead};
  rule.entry = parts[1];
  return rule;
}

}  // namespace

// `problem` is written just when nothing is returned. Empty text is a valid plan without rules,
// but an empty rule, as after a trailing comma, is refused.
std::optional<FaultPlan> ParseFaultPlan(std::string_view text, std::string& problem) {
  FaultPlan plan;
  if (text.empty()) return plan;
  for (std::string_view rule_text : SplitAt(text, ',')) {
    auto parts = SplitAt(rule_text, ':');
    std::optional<FaultRule> rule;
    if (parts[0] == "look-up-delay" && parts.size() == 2) {
      // A bad delay falls through with `rule` unset and is refused below like any other. A later
      // delay replaces an earlier one.
      if (auto us = PositiveNumber(parts[1])) {
        plan.look_up_delay = std::chrono::microseconds(*us);
        continue;
      }
    }
    if (parts[0] == "append-open")
      rule = AppendOpenRule(parts);
    else if (parts[0] == "append-write")
      rule = AppendWriteRule(parts);
    else if (parts[0] == "display")
      rule = DisplayRule(parts);
    else if (parts[0] == "folder-read")
      rule = FolderReadRule(parts);
    if (!rule) {
      problem = "not a fault rule: \"" + std::string(rule_text) + "\"";
      return std::nullopt;
    }
    plan.rules.push_back(*rule);
  }
  return plan;
}

}  // namespace quorvell::faults
