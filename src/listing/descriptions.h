// A new file's description: the fixed text of a batch run, how long one may
// be, and where it came from, as the run log names it.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvell {

inline constexpr char kBatchDescription[] = "No description given at upload";
inline constexpr std::size_t kMaxDescription = 48;

enum class DescriptionSource { kBatchText, kTyped, kFileIdDiz };

constexpr std::string_view DescriptionSourceName(DescriptionSource source) {
  switch (source) {
    case DescriptionSource::kBatchText:
      return "batch text";
    case DescriptionSource::kTyped:
      return "typed";
    case DescriptionSource::kFileIdDiz:
      return "FILE_ID.DIZ";
  }
  return "unknown";
}

}  // namespace quorvell
