// The tests' own upper-casing of a to z, kept apart from the program's so that
// a check of names and keys does not rely on the code it checks.
#pragma once

#include <string>
#include <string_view>

namespace quorvell::testing {

// `text` with a to z upper-cased; nothing else changes.
inline std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace quorvell::testing
