#include "platform/failure.h"

#include <cstdint>

namespace quorvell {

unsigned SiteNumber(std::string_view file, unsigned line) {
  // Only the file's own name counts, so the number does not change with the
  // folder the project was built in.
  if (auto slash = file.find_last_of('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  // The same range a 16-bit code address would have.
  return ((hash % 64u) << 10 | (line % 1024u)) & 0xFFFFu;
}

void Raise(int number, const char* file, unsigned line) {
  throw Failure(number, SiteNumber(file, line));
}

void RaiseBecause(int number, std::string reason, const char* file, unsigned line) {
  throw Failure(number, SiteNumber(file, line), std::move(reason));
}

void RaiseWith(int number, FailureDetails details, const char* file, unsigned line) {
  throw Failure(number, SiteNumber(file, line), std::move(details));
}

}  // namespace quorvell
