/*
 * Checks the text helpers through tables of calls and expected results. Positions count from 1,
 * and case folds for ASCII letters alone. A request that runs past the end of a text is cut to
 * fit, while a negative count, a start below 1 or a text grown too long must raise an error, whose
 * code ErrorOf hands back.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/error_of.h"

namespace quorvell {
namespace {


TEST(TextRules, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("abz AZ 09 ~\x81\xe9"), "ABZ AZ 09 ~\x81\xe9");
}

// The pairs [ and {, @ and `, and the two high bytes differ by 32 just as A and a do, so a fold
// that merely flips that bit would match them.
TEST(TextRules, EqualBlindToCaseFoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"dir", "DIR", true},   {"/c", "/C", true},      {"", "", true},
      {"DIR", "DIRS", false}, {"[", "{", false},       {"@", "`", false},
      {"\xe9", "\xc9", false}, {"c:\\x", "C:\\X", true},
  };
  for (const Case& c : cases) EXPECT_EQ(EqualBlindToCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// MiddlePart("abcdef", 5, 9) starts at the fifth character, finds two left and gives "ef".
TEST(TextRules, PartsNeverFailForBeingTooLong) {
  struct Case {
    Text got, want;
  } cases[] = {
      {LeadingPart("abc", 0), ""},       {LeadingPart("abc", 2), "ab"},
      {LeadingPart("abc", 9), "abc"},    {TrailingPart("abc", 2), "bc"},
      {TrailingPart("abc", 9), "abc"},   {MiddlePart("abcdef", 2, 3), "bcd"},
      {MiddlePart("abcdef", 5, 9), "ef"}, {MiddlePart("abc", 4, 1), ""},
      {MiddlePart("abc", 99), ""},       {MiddlePart("abc", 2), "bc"},
      {MiddlePart("", 1, 3), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextRules, NegativeCountOrStartBelowOneIsError5) {
  EXPECT_EQ(ErrorOf([] { LeadingPart("abc", -1); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { TrailingPart("abc", -1); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { MiddlePart("abc", 0); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { MiddlePart("abc", 1, -1); }), kIllegalFunctionCall);
  EXPECT_EQ(ErrorOf([] { MiddlePart("abc", 0, 1); }), kIllegalFunctionCall);
}

// An empty pattern is found at 1 in a text that holds something, but at 0 in an empty one.
TEST(TextRules, Find) {
  EXPECT_EQ(Find("hello", "l"), 3);
  EXPECT_EQ(Find("hello", "x"), 0);
  EXPECT_EQ(Find("", "x"), 0);
  EXPECT_EQ(Find("", ""), 0);
  EXPECT_EQ(Find("abc", ""), 1);
  // The explicit lengths keep the zero byte, where a plain literal would end.
  EXPECT_EQ(Find(std::string_view("a\0b", 3), std::string_view("\0", 1)), 2);
}

TEST(TextRules, NumberText) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(12), " 12");
  EXPECT_EQ(NumberText(-3), "-3");
}

TEST(TextRules, TextsStopAt32767CharactersWithError14) {
  // One short of the limit: the first append fills the text exactly, the second must leave it as
  // it was.
  Text text(kMaxTextLength - 1, 'x');
  AppendChecked(text, "y");
  EXPECT_EQ(text.size(), kMaxTextLength);
  EXPECT_EQ(ErrorOf([&] { AppendChecked(text, "z"); }), kOutOfTextSpace);
  EXPECT_EQ(text.size(), kMaxTextLength);
}

}  // namespace
}  // namespace quorvell
