// Where a new file's description came from, as the run log names it.
#pragma once

#include <string_view>

namespace quorvell {

enum class DescriptionSource { kBatchText, kTyped };

constexpr std::string_view DescriptionSourceName(DescriptionSource source) {
  switch (source) {
    case DescriptionSource::kBatchText:
      return "batch text";
    case DescriptionSource::kTyped:
      return "typed";
  }
  return "unknown";
}

}  // namespace quorvell
