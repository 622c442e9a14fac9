/*
 * Tests the path from an upload's raw bytes to the lines of a listing entry. Most tests are tables
 * of cases run through ExpectLines, which compares the result of DescriptionLines and also checks
 * rules that hold for any output. The tables take the stages in turn: dropping codes, trimming,
 * wrapping, the limit of ten lines and the change to code page 437. Files read from the source
 * tree then exercise the stages together, and the last tests call IsValidUtf8 and EntryLines
 * directly.
 */
#include "listing/description_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/board.h"

namespace quorvell {
namespace {

using namespace std::string_literals;
using Lines = std::vector<Text>;

// `what` labels a failure; in the test on real files it is also the file's name.
struct Case {
  const char* what;
  std::string text;
  Lines lines;
};

// Besides the exact comparison, checks the width and the line endings on their own, so that a
// wrong expectation typed into a table cannot hide a line that is too long, empty or ends in a
// blank. The checks are EXPECTs, so one bad case does not stop the rest of its table.
void ExpectLines(const Case& c) {
  Lines lines = DescriptionLines(c.text);
  EXPECT_EQ(lines, c.lines) << c.what;
  for (const Text& line : lines) {
    EXPECT_LE(line.size(), 48u) << c.what;
    EXPECT_FALSE(line.empty() || line.back() == ' ') << c.what << ": \"" << line << "\"";
  }
}

// Line breaks are handled one character at a time, so CR LF yields an extra empty line; it
// vanishes because empty lines add nothing to the result.
TEST(DescriptionLines, CleansCodesAndDropsEmptyLines) {
  // Literals are split where a letter after a hex escape would be read as another digit, as in
  // \x08 before "ess". The case with \x00 needs the s suffix, since a plain literal would end at
  // the zero byte. In the sequence broken by \xb0, that byte lies outside the range a control
  // sequence may hold, so the sequence ends before it and the byte stays as text.
  const Case cases[] = {
      {"one line", "Chess for two\r\n", {"Chess for two"}},
      {"no line end", "Chess", {"Chess"}},
      {"LF, CR and CR LF all end lines", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"trailing blanks go, empty and blank lines are left out",
       "\r\n   \r\n  Chess  \r\n\r\nGo\t\r\n",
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
      {"a character set choice is dropped whole", "\x1b(BChess\x1b#8", {"Chess"}},
      {"ESC at the end dropped", "Chess\x1b", {"Chess"}},
      {"unfinished sequence ends at a line end", "Chess\x1b[1;3\r\nGo", {"Chess", "Go"}},
      {"sequence broken by a PC character keeps it", "\x1b[1\xb0X", {"\xb0X"}},
      {"end-of-file mark ends the text", "Chess\r\n\x1aSAUCE00 junk", {"Chess"}},
      {"nothing left", "\x1b[0m\r\n \t \r\n\x01", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) ExpectLines(c);
}

// An OSC or DCS string is a title, a colour table, a terminal query: all of
// it goes, not just its ESC.
TEST(DescriptionLines, DropsOscAndDcsStringsWhole) {
  // In the last case the second ESC is not followed by a backslash, so the string ends just before
  // it and the scan meets that ESC again as the start of "[1m". Were it consumed with the string,
  // "[1m" would show up as text.
  const Case cases[] = {
      {"OSC ended by BEL", "\x1b]0;title\x07" "Chess", {"Chess"}},
      {"OSC ended by ST", "Ch\x1b]2;window title\x1b\\ess", {"Chess"}},
      {"OSC 8 link around text", "\x1b]8;;http://x.test/\x1b\\Chess\x1b]8;;\x1b\\", {"Chess"}},
      {"DCS ended by ST", "\x1bP1$r0m\x1b\\Chess", {"Chess"}},
      {"APC, PM and SOS", "\x1b_apc\x1b\\A\x1b^pm\x1b\\B\x1bXsos\x1b\\C", {"ABC"}},
      {"BEL ends only an OSC", "\x1bPdcs\x07 still\x1b\\Chess", {"Chess"}},
      {"an open string ends at its line's end", "Go\x1b]0;no end\r\nChess", {"Go", "Chess"}},
      {"an ESC that is no ST ends the string and starts a sequence",
       "\x1b]0;t\x1b[1mChess",
       {"Chess"}},
  };
  for (const Case& c : cases) ExpectLines(c);
}

TEST(DescriptionLines, TheFirstLineIsTrimmedTheOthersKeepTheirIndent) {
  // What counts as the first line is the first one kept, not the first one read: two empty lines
  // before "    Chess" add nothing, so Chess still loses its indent while Go, coming after a kept
  // line, does not.
  const Case cases[] = {
      {"indented lines", "   Chess\r\n     for two\r\n  players", {"Chess", "     for two", "  players"}},
      {"leading empty lines do not make the first line a continuation",
       "\r\n\r\n    Chess\r\n    Go",
       {"Chess", "    Go"}},
      {"a TAB indent is a blank", "Chess\r\n\tGo", {"Chess", " Go"}},
      {"ASCII art keeps its shape",
       "  /\\_/\\\r\n ( o.o )\r\n  > ^ <\r\n",
       {"/\\_/\\", " ( o.o )", "  > ^ <"}},
  };
  for (const Case& c : cases) ExpectLines(c);
}

// The search for a blank starts at index 48, one past the widest piece, since a blank there leaves
// exactly 48 characters before it. That is why 48 x's followed by " y" give a full line and "y".
TEST(DescriptionLines, WrapsAtTheLastBlankWithin48) {
  std::string a40(40, 'a'), b20(20, 'b'), w60(60, 'w');
  // In the indent case the line is 4 blanks and 60 w's; the only blanks have no text before them,
  // so it is cut hard at 48, giving 4 + 44 and then 16. In the last case the first 48 of 55 blanks
  // make a piece that shows nothing and is dropped, leaving 7 blanks before Go.
  const Case cases[] = {
      {"48 fit", std::string(48, 'x'), {std::string(48, 'x')}},
      {"a blank right after 48 characters", std::string(48, 'x') + " y",
       {std::string(48, 'x'), "y"}},
      {"wrapped at the last blank, the blanks at the break gone",
       "Minicom, a terminal program for Linux and other unix-like systems.",
       {"Minicom, a terminal program for Linux and other", "unix-like systems."}},
      {"a word longer than 48 is broken at 48", "  " + a40 + b20 + "  ",
       {a40 + std::string(8, 'b'), std::string(12, 'b')}},
      {"a long word after a short one goes to its own lines", "Go " + w60,
       {"Go", std::string(48, 'w'), std::string(12, 'w')}},
      {"an indent is no place to break", "Chess\r\n    " + w60,
       {"Chess", "    " + std::string(44, 'w'), std::string(16, 'w')}},
      {"a wrapped continuation line loses the blanks at its break",
       "Chess\r\n  " + std::string(44, 'c') + "    tail",
       {"Chess", "  " + std::string(44, 'c'), "tail"}},
      {"codes take no room", "\x1b[1m" + std::string(48, 'x') + "\x1b[0m" + "y",
       {std::string(48, 'x'), "y"}},
      {"an indent past 48 blanks", "Chess\r\n" + std::string(55, ' ') + "Go",
       {"Chess", std::string(7, ' ') + "Go"}},
  };
  for (const Case& c : cases) ExpectLines(c);
}

TEST(DescriptionLines, KeepsTenLinesCountedAfterWrapping) {
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "line " + std::to_string(i) + "\r\n\r\n";
  Lines ten = DescriptionLines(twelve);
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten.front(), "line 1");
  EXPECT_EQ(ten.back(), "line 10");

  // Three lines of 140 characters wrap to three pieces each: the tenth line
  // is the first piece of a fourth.
  std::string words;
  // The trailing blank is trimmed before wrapping, leaving 139 characters. The blank at index 47
  // ends the first piece after 12 words, the second piece takes 12 more, and the remaining 11
  // words fill 43 characters.
  for (int i = 0; i < 35; ++i) words += "abc ";
  Lines wrapped = DescriptionLines(words + "\r\n" + words + "\r\n" + words + "\r\n" + words);
  ASSERT_EQ(wrapped.size(), 10u);
  EXPECT_EQ(wrapped[0], "abc abc abc abc abc abc abc abc abc abc abc abc");
  // Index 9 follows three groups of three, so it must equal the first piece of a group; the rest
  // of the fourth text is cut off by the limit.
  EXPECT_EQ(wrapped[9], wrapped[0]);
  EXPECT_EQ(wrapped[2], "abc abc abc abc abc abc abc abc abc abc abc");
}

// Conversion is all or nothing: a single invalid byte means the text is taken as PC characters
// throughout, so the valid \xc3\xa9 in the same text also stays two bytes.
TEST(DescriptionLines, UnicodeBecomesThePcCharacterSet) {
  // The byte-order mark goes before validity is judged, so it does not turn the Latin-1 text after
  // it into UTF-8. U+009B becomes "?" because conversion comes before the removal of control
  // codes, which looks only at bytes below 32 and at 127.
  const Case cases[] = {
      {"UTF-8 accents", "Caf\xc3\xa9 cr\xc3\xa8me \xc3\x9c" "ber", {"Caf\x82 cr\x8a" "me \x9a" "ber"}},
      {"UTF-8 box drawing", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 \xe2\x96\x88\xe2\x96\x93",
       {"\xda\xc4\xbf \xdb\xb2"}},
      {"what the PC set lacks is ?", "Euro \xe2\x82\xac, smile \xf0\x9f\x98\x80, \xe2\x98\xba",
       {"Euro ?, smile ?, ?"}},
      {"a byte-order mark is dropped", "\xef\xbb\xbf" "Chess", {"Chess"}},
      {"a byte-order mark before UTF-8", "\xef\xbb\xbf" "Caf\xc3\xa9", {"Caf\x82"}},
      {"a byte-order mark before Latin-1", "\xef\xbb\xbf" "Caf\xe9", {"Caf\xe9"}},
      {"Latin-1 is kept byte for byte", "Caf\xe9 cr\xe8me", {"Caf\xe9 cr\xe8me"}},
      {"one bad byte keeps the whole text as it is", "Caf\xc3\xa9 \xff", {"Caf\xc3\xa9 \xff"}},
      {"an overlong form is no UTF-8", "\xc0\xaf" "Chess", {"\xc0\xaf" "Chess"}},
      {"a cut sequence is no UTF-8", "Chess \xe2\x94", {"Chess \xe2\x94"}},
      {"C1 controls the PC set lacks", "A\xc2\x9b" "B", {"A?B"}},
  };
  for (const Case& c : cases) ExpectLines(c);
}

// A cut never splits a character: converted text has one byte each.
TEST(DescriptionLines, WrapsUnicodeByCharacters) {
  // 60 characters of three bytes each make 180 bytes; wrapping before conversion would cut at byte
  // 48 and give four lines instead of two.
  std::string rule;
  for (int i = 0; i < 60; ++i) rule += "\xe2\x94\x80";  // U+2500, CP437 C4
  EXPECT_EQ(DescriptionLines(rule), (Lines{std::string(48, '\xc4'), std::string(12, '\xc4')}));
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "\xc3\xa9\xc3\xa9 ";  // "éé "
  // 30 words of three characters, less the last blank, make 89. The cut falls on the blank at
  // index 47, and the other 14 words, 41 characters, fit on the second line.
  Lines lines = DescriptionLines(accents);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 47u);  // 16 words of two and their blanks, less the last
  EXPECT_EQ(lines[0].substr(0, 3), "\x82\x82 ");
}

// FILE_ID.DIZ files as uploaders wrote them (tests/data/real-diz, with their
// sources in its README).
TEST(DescriptionLines, OfRealFileIdDizFiles) {
  const std::string rule(43, '\xc4');  // a UTF-8 rule of 43 U+2500, one byte each
  // The text fields stay empty here, as the loop below fills them from the files.
  const Case cases[] = {
      // A CP437 box, ended by byte 26: kept byte for byte, ten lines of it.
      {"bluebeep-FILE_ID.DIZ", "",
       {"\xd5" + std::string(39, '\xcd') + "\xb8",
        "\xb3 *-*  BlueBEEP! v1.00 Source Code  *-* \xb3",
        "\xb3" + std::string(39, '\xc4') + "\xb3",
        "\xb3  It's BlueBEEP's second anniversary,  \xb3",
        "\xb3 and onkeld treats you to the full and \xb3",
        "\xb3 documented source code of the eleet,  \xb3",
        "\xb3 well-known dialer for DOS! Commented, \xb3",
        "\xb3 complete and compileable. Fixed docs  \xb3",
        "\xb3 will be out soon (crash). The final   \xb3",
        "\xb3 release... Must unzip with -d option. \xb3"}},
      // ASCII art drawn with leading blanks: only the first line loses them.
      {"cean-FILE_ID.DIZ", "",
       {"OOO  OOOO  OOOO   OOOOO  OOOOOO",
        "  OOOO OOOOO  OO O  OO  O   OOO     O",
        " OO   OOOO    OO     O OO          O",
        " O    O OO   OOO   OO OOOO    O    O",
        "     OO   OOOOO  OOO     OOO   OOOOOO",
        "    OO      O      OOO      OO   OO  O",
        "    O      O         O       O   O O   O",
        "   OO     OO         O      OO  OO  O O",
        "  OO  OO OO   OO   OOO O   OO   O   O O",
        "  O    OOO     OOOO    OOOOO    O OOOOO"}},
      // Latin-1 is no UTF-8: kept byte for byte, and wrapped at blanks.
      {"freecom-ptbr-file_id.diz", "",
       {"Este \xe9 interpretados de comandos do",
        "FreeDOS(command.com).",
        "Para saber informa\xe7\xf5" "es sobre a \xfaltima vers\xe3o",
        "visite:",
        "http://wiki.freedos.org/wiki/index.php/FreeCOM",
        "Veja LICENSE para informa\xe7\xf5" "es sobre licensa."}},
      {"llist-FILE_ID.DIZ", "",
       {"L-List 1.04 ; a complete file base utility:",
        "Files.Bbs editor, tic processor, new file",
        "announcer, file finder, file list compiler,",
        "upload processor.",
        "Supports LORA, MAX and many other BBS.",
        "Includes both DOS and OS/2 version."}},
      // Once cut to "...Linux and other " with its blank.
      {"minicom-FILE_ID.DIZ", "",
       {"Minicom, a terminal program for Linux and other", "unix-like systems."}},
      // Centred with blanks and TABs after a leading empty line; 25 lines.
      {"mtafile-file_id.diz", "",
       {"-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=",
        "            Mys Tic File Announce",
        "                Ver 2.0.0.0",
        "             Linux/64 Version",
        "                27 Apr 2019",
        "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=",
        "Simple program to generate new file reports",
        "  based on the incoming TIC files. Simply",
        "copy TIC files into a seperate announcement",
        "  directory, and let mtafile do its work"}},
      // UTF-8 rules become the PC set's, whole: once cut in mid-character.
      {"shrinkxm-FILE_ID.DIZ", "",
       {"The OBSESSiON XM optimizer, ver 1.2 [01/01]", rule,
        "This is a FAST TRACKER XM MODULE OPTIMIZER.",
        "You can remove unused patterns, samples and",
        "clip End Of Loop sampledata, and still keep",
        "the text, written in the samplenames. It is",
        "easy to use and VERY fast. This is CARDWARE", rule,
        "Now with full sourcecode for Borland Pascal", rule}},
      {"syncwotd-FILE_ID.DIZ", "",
       {"----=#@~ SyncWOTD 1.00 -by- KenDB3 ~@#=----",
        "   External Program (door) to display a",
        "   Word of the Day from Wordnik Online",
        "   Dictionary written in JavaScript for",
        "              Synchronet BBS.",
        " http://bbs.kd3.us -- telnet://bbs.kd3.us",
        "    https://github.com/KenDB3/SyncWOTD/",
        "-------------------------------------------"}},
  };
  // Copied, not referenced, because the table is const and the text is set here.
  for (Case c : cases) {
    c.text = testing::ReadFile(testing::SourceDir() + "/tests/data/real-diz/" + c.what);
    // Stops the test at an empty read, which would otherwise look like a fault in the cleaning.
    ASSERT_FALSE(c.text.empty()) << c.what;
    ExpectLines(c);
  }
}

TEST(IsValidUtf8, AcceptsWhatUnicodeAllowsOnly) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("plain"));
  // The last character is U+10FFFF, the highest code point allowed.
  EXPECT_TRUE(IsValidUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"));
  // In order: a continuation byte alone, a cut sequence, a second byte that is no continuation, an
  // overlong zero, the surrogate U+D800, U+110000 just past the end, and two bytes that can never
  // lead a character.
  for (const char* bad : {"\x80", "\xc3", "\xc3\x28", "\xe0\x80\x80", "\xed\xa0\x80",
                          "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(EntryLines, KeyBeforeTheFirstLineBlanksBeforeTheOthers) {
  // The key is already padded to 13 characters, 9 of name and 4 blanks. The second line gets 13
  // blanks before its own indent of 2, so 15 stand before "for two".
  EXPECT_EQ(EntryLines("CHESS.ZIP    ", {"Chess", "  for two"}),
            (Lines{"CHESS.ZIP    Chess", "               for two"}));
}

}  // namespace
}  // namespace quorvell
