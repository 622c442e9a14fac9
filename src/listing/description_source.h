// Where a new file's description came from, as the run log names it.
#pragma once

#include <string_view>

namespace quorvell {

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
