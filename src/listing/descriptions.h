// A new file's description: the fixed text of a batch run, how long one may
// be, and where it came from, as the run log names it.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvell {

inline constexpr char kBatchDescription[] = "No description given at upload";
inline constexpr std::size_t kMaxDescription = 48;

enum class DescriptionSource { kBatchText, kTyped, kFileIdDiz, kDescSdi, kDescriptIon };

constexpr std::string_view DescriptionSourceName(DescriptionSource source) {
  switch (source) {
    case DescriptionSource::kBatchText:
      return "batch text";
    case DescriptionSource::kTyped:
      return "typed";
    case DescriptionSource::kFileIdDiz:
      return "FILE_ID.DIZ";
    case DescriptionSource::kDescSdi:
      return "DESC.SDI";
    case DescriptionSource::kDescriptIon:
      return "DESCRIPT.ION";
  }
  return "unknown";
}

// Whether the source is a file inside the new file's archive.
constexpr bool IsArchiveSource(DescriptionSource source) {
  return source == DescriptionSource::kFileIdDiz || source == DescriptionSource::kDescSdi;
}

}  // namespace quorvell
