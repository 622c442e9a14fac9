// A command tail split into the words a started program is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

// The words of `tail` between blanks; several blanks in a row separate as one,
// and only the blank separates (a tab is part of a word).
std::vector<std::string> TailWords(std::string_view tail);

}  // namespace quorvell
