/*
 * Cuts a tail into words in one pass from left to right, copying each out.
 */
#include "platform/command_tail.h"

#include <algorithm>

namespace quorvell {

std::vector<std::string> TailWords(std::string_view tail) {
  std::vector<std::string> words;
  for (std::size_t at = 0; (at = tail.find_first_not_of(' ', at)) != std::string_view::npos;) {
    // The last word may have no blank after it; npos then becomes the size.
    std::size_t end = std::min(tail.find(' ', at), tail.size());
    words.emplace_back(tail.substr(at, end - at));
    at = end;
  }
  return words;
}

}  // namespace quorvell
