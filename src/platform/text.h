// The text rules of the runtime the program was written for: 8-bit texts of
// at most 32,767 characters, 1-based parts, and the number form it shows.
#pragma once

#include <string>
#include <string_view>

namespace quorvell {

using Text = std::string;

inline constexpr std::size_t kMaxTextLength = 32767;

// a to z become A to Z; nothing else changes.
// Inline: every byte of every name and key line passes through it.
inline char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
Text UpperCase(std::string_view text);

// Whether the texts are the same once a to z are upper-cased in both.
bool EqualBlindToCase(std::string_view a, std::string_view b);

// The leading / trailing `count` characters, as many as exist. Error 5 for a
// negative count.
Text LeadingPart(std::string_view text, long count);
Text TrailingPart(std::string_view text, long count);

// `count` characters from the 1-based `start` (all the rest when count is
// omitted). A start past the end gives the empty text; error 5 for a start
// below 1 or a negative count.
Text MiddlePart(std::string_view text, long start);
Text MiddlePart(std::string_view text, long start, long count);

// 1-based position of the first occurrence of `pattern`; 0 when there is none
// or the text is empty, 1 for an empty pattern in a non-empty text.
long Find(std::string_view text, std::string_view pattern);

// " 12" for 12, " 0" for 0, "-3" for -3.
Text NumberText(long number);

// `text` + `more`, or error 14 when the result could not be stored.
void AppendChecked(Text& text, std::string_view more);
Text Joined(std::string_view a, std::string_view b);

}  // namespace quorvell
