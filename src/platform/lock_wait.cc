/*
 * Reads the lock wait from its setting, using a whole-number check that the interpreter's bound
 * can share.
 */
#include "platform/lock_wait.h"

namespace quorvell {

std::optional<long long> WholeNumberIn(std::string_view text, long long least, long long most) {
  // Seven digits hold every value up to the longest bound without overflow.
  if (text.empty() || text.size() > 7) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    // Signs, blanks and points end here, but leading zeros pass: "0600" gives 600.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < least || value > most) return std::nullopt;
  return value;
}

LockWait LockWaitFrom(const std::optional<std::string>& setting) {
  if (!setting || setting->empty()) return {};
  // The least value is 0, so "0" is a usable setting and gives no complaint.
  if (auto seconds = WholeNumberIn(*setting, 0, kLongestLockWait.count()))
    return {std::chrono::seconds(*seconds), std::nullopt};
  return {kDefaultLockWait,
          "QUORVELL_LOCK_SECONDS=\"" + *setting + "\" is not a whole number of seconds from 0 to " +
              std::to_string(kLongestLockWait.count()) + "; a run waits " +
              std::to_string(kDefaultLockWait.count()) +
              " seconds for another program's lock on a FILES.BBS"};
}

}  // namespace quorvell
