// The PC character set's glyphs, and the screen's text as it is left behind
// when a run ends (the run's log when output is not a terminal).
#pragma once

#include <optional>
#include <string>

namespace quorvell {

class Screen;

// The Unicode code point of a code page 437 byte (NUL shown as a blank).
char32_t Cp437Glyph(unsigned char byte);

// The glyph as UTF-8.
std::string Cp437Utf8(unsigned char byte);

// The code page 437 byte that shows `glyph`, among the printable ones (32 to
// 126 and 128 to 255); none for a character the PC set lacks, or shows only
// in place of a control code (a text cannot hold those).
std::optional<unsigned char> Cp437ByteOf(char32_t glyph);

// Rows 0 to R, R the later of the last non-blank row and the row above the
// tracked cursor; trailing blanks removed, each row ended by a line feed.
std::string FinalScreenText(const Screen& screen);

}  // namespace quorvell
