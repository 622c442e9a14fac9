// The PC character set's glyphs, and the screen's text as it is left behind
// when a run ends (the run's log when output is not a terminal).
#pragma once

#include <string>

namespace quorvell {

class Screen;

// The Unicode code point of a code page 437 byte (NUL shown as a blank).
char32_t Cp437Glyph(unsigned char byte);

// The glyph as UTF-8.
std::string Cp437Utf8(unsigned char byte);

// Rows 0 to R, R the later of the last non-blank row and the row above the
// tracked cursor; trailing blanks removed, each row ended by a line feed.
std::string FinalScreenText(const Screen& screen);

}  // namespace quorvell
