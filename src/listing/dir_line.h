// One line of the DIR listing turned into the entry's 13-column name key.
#pragma once

#include <optional>
#include <string_view>

#include "platform/text.h"

namespace quorvell {

// The name key of a file entry ("FOO.ZIP" and six blanks), or nullopt for a
// line that is skipped: a folder ("<DIR>" in columns 14 to 18) or the summary
// (" Fi" in columns 10 to 12). Error 5 for a line without a blank.
std::optional<Text> NameKeyOfDirLine(std::string_view dir_line);

}  // namespace quorvell
