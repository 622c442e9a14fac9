#include "failure/failure.h"

#include <cstdint>
#include <string_view>

namespace quorvell {

unsigned SiteNumber(const std::source_location& where) {
  // Only the file's own name counts, so the number does not change with the
  // folder the project was built in.
  std::string_view file = where.file_name();
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  // The same range a 16-bit code address would have.
  return ((hash % 64u) << 10 | (where.line() % 1024u)) & 0xFFFFu;
}

void Raise(int number, const std::source_location& where) {
  throw Failure(number, SiteNumber(where));
}

}  // namespace quorvell
