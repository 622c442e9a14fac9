// A new file's description from the text an upload carries (FILE_ID.DIZ,
// DESC.SDI, a DESCRIPT.ION line): cleaned of terminal codes, in the PC
// character set, and wrapped to what a FILES.BBS entry holds.
#pragma once

#include <string_view>
#include <vector>

#include "platform/text.h"

namespace quorvell {

// A description takes its first line and at most this many more.
inline constexpr std::size_t kMaxDescriptionContinuationLines = 9;

// The lines of a description taken from `text`:
// - it ends at an end-of-file mark (26), as DOS text does; a UTF-8
//   byte-order mark at its start is dropped;
// - valid UTF-8 that holds non-ASCII characters becomes code page 437 (a
//   character the PC set lacks becomes "?"); any other text is kept byte
//   for byte, bytes 128 to 255 being PC characters;
// - terminal escape sequences (control sequences, and OSC, DCS, SOS, PM and
//   APC strings whole) and control codes are dropped, a TAB becomes a blank;
// - the first line is trimmed on the left, since it follows the name;
//   continuation lines keep their leading blanks (art, centred text);
// - a line longer than 48 characters is wrapped at its last blank within
//   48 onto a continuation line, a word longer than 48 broken at 48;
// - no line ends in a blank, empty lines are left out, and at most ten
//   lines are kept, counted after wrapping.
// No lines when nothing is left.
std::vector<Text> DescriptionLines(std::string_view text);

// The FILES.BBS lines of an entry: the key followed by the first line, then
// each further line after 13 blanks, so that it reads as a continuation.
std::vector<Text> EntryLines(std::string_view name_key, const std::vector<Text>& description);

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace quorvell
