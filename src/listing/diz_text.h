// The description that an archive's FILE_ID.DIZ gives a new file: its lines
// cleaned of terminal codes and cut to what a FILES.BBS entry holds.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text.h"

namespace quorvell {

// A description takes its first line and at most this many more.
inline constexpr std::size_t kMaxDizContinuationLines = 9;

// The lines of a description taken from FILE_ID.DIZ text: ANSI escape
// sequences and control codes dropped (a TAB becomes a blank), bytes 128 to
// 255 kept, each line trimmed and cut to 48 characters, empty lines left out,
// at most ten. The text ends at an end-of-file mark (26), as DOS text does.
// No lines when nothing is left.
std::vector<Text> DizDescriptionLines(std::string_view diz);

// The FILES.BBS lines of an entry: the key followed by the first line, then
// each further line after 13 blanks, so that it reads as a continuation.
std::vector<Text> DizEntryLines(std::string_view name_key, const std::vector<Text>& description);

}  // namespace quorvell
