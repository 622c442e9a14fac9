// How long a run waits for another program's lock on a FILES.BBS: 30
// seconds, or the whole number of seconds in QUORVELL_LOCK_SECONDS.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorvell {

inline constexpr std::chrono::seconds kDefaultLockWait{30};
inline constexpr std::chrono::seconds kLongestLockWait{1'000'000};

struct LockWait {
  std::chrono::seconds seconds = kDefaultLockWait;
  // For the diagnostics, when the setting was not usable and the default
  // holds instead.
  std::optional<std::string> complaint;
};

// `setting` is the variable's value, nothing when it is not set. An empty
// value counts as not set; 0 is a run that does not wait at all.
LockWait LockWaitFrom(const std::optional<std::string>& setting);

// A whole number written in decimal digits alone, from `least` to `most`
// (at most 1,000,000); nothing for any other text.
std::optional<long long> WholeNumberIn(std::string_view text, long long least, long long most);

}  // namespace quorvell
