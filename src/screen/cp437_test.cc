/*
 * Checks the mapping between screen bytes and Unicode glyphs in both directions, and the text
 * taken from a screen at the end of a run. The mapping tests need no screen; the others draw on a
 * Screen with a fake display and keyboard and compare the rows that FinalScreenText returns.
 */
#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/screen.h"
#include "support/screen_fakes.h"

namespace quorvell {
namespace {

using testing::FakeDisplay;
using testing::ScriptedKeyboard;

TEST(Cp437, GlyphsOfTheScreenBytes) {
  struct Glyph {
    unsigned char byte;
    char32_t code_point;
    const char* utf8;
  };
  for (Glyph g : {Glyph{0x00, U' ', " "}, Glyph{0x01, U'\u263A', "\u263A"},
                  Glyph{0x0D, U'\u266A', "\u266A"}, Glyph{0x1F, U'\u25BC', "\u25BC"},
                  Glyph{'A', U'A', "A"}, Glyph{'~', U'~', "~"}, Glyph{0x7F, U'\u2302', "\u2302"},
                  Glyph{0x80, U'\u00C7', "\u00C7"}, Glyph{0xB3, U'\u2502', "\u2502"},
                  Glyph{0xDB, U'\u2588', "\u2588"}, Glyph{0xE1, U'\u00DF', "\u00DF"},
                  Glyph{0xFF, U'\u00A0', "\u00A0"}}) {
    EXPECT_EQ(Cp437Glyph(g.byte), g.code_point) << int(g.byte);
    EXPECT_EQ(Cp437Utf8(g.byte), g.utf8) << int(g.byte);
  }
}

TEST(Cp437, EveryPrintableByteIsFoundByItsGlyphAndNoOther) {
  for (int byte = 0; byte < 256; ++byte) {
    bool printable = (byte >= 32 && byte < 127) || byte >= 128;
    std::optional<unsigned char> found = Cp437ByteOf(Cp437Glyph(static_cast<unsigned char>(byte)));
    if (printable) {
      EXPECT_EQ(found, static_cast<unsigned char>(byte)) << byte;
    } else if (byte != 0) {  // NUL's glyph is the blank, byte 32
      EXPECT_EQ(found, std::nullopt) << byte;
    }
  }
  // U+263A is the glyph of byte 1 and is refused because that byte is a control code. U+0080
  // equals a byte's number but not its glyph, as 0x80 shows U+00C7, so a lookup that passed
  // numbers straight through would fail here.
  for (char32_t lacking : {U'\u20AC', U'\u0080', U'\u00FE', U'\U0001F600', U'\u263A'})
    EXPECT_EQ(Cp437ByteOf(lacking), std::nullopt) << static_cast<long>(lacking);
}

class FinalScreenTextTest : public ::testing::Test {
 protected:
  FakeDisplay display;
  ScriptedKeyboard keyboard;
  // Declared last because members are built in order and Screen is given the other two.
  Screen screen{display, keyboard};
};

TEST_F(FinalScreenTextTest, BlankScreenWithTheCursorAtTheTopIsEmpty) {
  EXPECT_EQ(FinalScreenText(screen), "");
}

TEST_F(FinalScreenTextTest, RowsEndAtTheLastTextWhenTheCursorIsAbove) {
  screen.ShowText("title   \r\n\r\nbody\r\n");
  screen.Locate(2, 1);
  EXPECT_EQ(FinalScreenText(screen), "title\n\nbody\n");
}

TEST_F(FinalScreenTextTest, RowsGoOnToTheRowAboveTheTrackedCursor) {
  screen.ShowText("summary\r\n");
  // The cursor lands on row 8 counted from 0, so the text runs through row 7: the summary and
  // seven empty rows, eight line feeds in all.
  screen.Locate(9, 1);
  EXPECT_EQ(FinalScreenText(screen), "summary\n\n\n\n\n\n\n\n");
}

TEST_F(FinalScreenTextTest, TextBelowTheCursorStillCounts) {
  screen.CursorTo(7);
  screen.ShowText("notice");
  screen.Locate(3, 1);
  EXPECT_EQ(FinalScreenText(screen), "\n\n\n\n\n\n\nnotice\n");
}

TEST_F(FinalScreenTextTest, CellsAreShownAsGlyphsAndNulAsABlank) {
  // The explicit length of 7 keeps the embedded NULs, where a plain C string would end at the
  // first. The final NUL counts as a blank and is trimmed along with the two blanks before it.
  screen.ShowText(std::string("\xDB\x00\xB3\x01  \x00", 7));
  EXPECT_EQ(FinalScreenText(screen), "\u2588 \u2502\u263A\n");
}

TEST_F(FinalScreenTextTest, AFullScreenGivesAll25Rows) {
  // 79 characters: an 80th would scroll the screen.
  screen.CursorTo(24);
  screen.ShowText(std::string(78, '-') + "|");
  std::string text = FinalScreenText(screen);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_TRUE(text.ends_with("\n" + std::string(78, '-') + "|\n"));
}

}  // namespace
}  // namespace quorvell
