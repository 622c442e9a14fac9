// The forms a setting's value takes (a whole number, yes or no, a list),
// read alike from the environment and from the settings file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

// Digits only, from `least` to `most`; nullopt for anything else.
std::optional<long> WholeNumberIn(std::string_view text, long least, long most);

// yes, no, true, false, on, off, 1 or 0, in any case; nullopt for anything
// else.
std::optional<bool> YesOrNo(std::string_view text);

// The items of a list parted by commas, blanks, tabs or any mix of them
// ("diz, sdi descript"); empty items are dropped.
std::vector<std::string> ListItems(std::string_view text);

}  // namespace quorvell
