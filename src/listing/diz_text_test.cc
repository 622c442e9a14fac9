/*
 * Feeds raw FILE_ID.DIZ text to the cleaning code and compares the lines that come out, then puts
 * a name key before such lines. A table covers line ends, control codes and escape sequences; the
 * limits on width and number of lines are checked on inputs built up in code.
 */
#include "listing/diz_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvell {
namespace {

using namespace std::string_literals;
using Lines = std::vector<Text>;

TEST(DizDescriptionLines, CleansTrimsAndDropsEmptyLines) {
  struct Case {
    const char* what;
    // A std::string and not a const char*, as the control code case holds a NUL: its s suffix
    // keeps the "!" that stands behind it.
    std::string diz;
    Lines lines;
  } cases[] = {
      {"one line", "Chess for two\r\n", {"Chess for two"}},
      {"no line end", "Chess", {"Chess"}},
      {"LF, CR and CR LF all end lines", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"blanks trimmed, empty and blank lines dropped",
       "\r\n   \r\n  Chess  \r\n\r\n\tGo\t\r\n",
       {"Chess", "Go"}},
      {"a TAB inside is a blank", "Chess\tfor\ttwo", {"Chess for two"}},
      {"control codes dropped",
       "Ch\x01\x07\x08"
       "ess\x7f\x00!"s,
       {"Chess!"}},
      {"PC characters kept",
       "\xc9\xcd\xbb Chess \xb0\xdb\xff",
       {"\xc9\xcd\xbb Chess \xb0\xdb\xff"}},
      {"colour sequences dropped", "\x1b[1;33;44mChess\x1b[0m for \x1b[2Jtwo", {"Chess for two"}},
      {"cursor and private sequences dropped", "\x1b[5CA\x1b[?25lB\x1b[10;20HC", {"ABC"}},
      {"ESC with one character dropped",
       "\x1b"
       "7Save\x1b"
       "8d",
       {"Saved"}},
      {"ESC at the end dropped", "Chess\x1b", {"Chess"}},
      {"unfinished sequence ends at a line end", "Chess\x1b[1;3\r\nGo", {"Chess", "Go"}},
      {"sequence broken by a PC character keeps it", "\x1b[1\xb0X", {"\xb0X"}},
      {"end-of-file mark ends the text", "Chess\r\n\x1aSAUCE00 junk", {"Chess"}},
      {"nothing left", "\x1b[0m\r\n \t \r\n\x01", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DizDescriptionLines(c.diz), c.lines) << c.what;
}

TEST(DizDescriptionLines, CutsEachLineTo48AndKeepsTenLines) {
  // 64 characters in all: trimming leaves 60, and the cut to 48 keeps 40 a and 8 b. Cutting before
  // trimming would leave only 6 b.
  std::string long_line = "  " + std::string(40, 'a') + std::string(20, 'b') + "  ";
  EXPECT_EQ(DizDescriptionLines(long_line), Lines{std::string(40, 'a') + std::string(8, 'b')});
  // The cut comes after the codes are gone: they take no room.
  EXPECT_EQ(DizDescriptionLines("\x1b[1m" + std::string(48, 'x') + "\x1b[0m" + "y"),
            Lines{std::string(48, 'x')});

  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "line " + std::to_string(i) + "\r\n\r\n";
  Lines ten = DizDescriptionLines(twelve);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.front(), "line 1");
  EXPECT_EQ(ten.back(), "line 10");
}

TEST(DizEntryLines, KeyBeforeTheFirstLineBlanksBeforeTheOthers) {
  // The key is 9 characters and 4 blanks, so both texts start in column 14.
  EXPECT_EQ(DizEntryLines("CHESS.ZIP    ", {"Chess", "for two"}),
            (Lines{"CHESS.ZIP    Chess", "             for two"}));
}

}  // namespace
}  // namespace quorvell
