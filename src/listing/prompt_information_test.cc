/*
 * Checks the exact text PromptInformation builds, one table entry per test, and the key names from
 * KeyName that go into it. DirLine makes entry lines in the expected columns; the entries that
 * pass a literal line instead exercise the fallback in which both size and date are missing.
 */
#include "listing/prompt_information.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace quorvell {
namespace {

// An entry line as DIR writes it: name, extension, size, date, time.
std::string DirLine(const char* name, const char* extension, const char* size, const char* date) {
  // The result is 39 characters as long as no field overflows its width. The size then ends at
  // column 21 and the date at 31, where PromptInformation looks for them.
  char line[64];
  std::snprintf(line, sizeof line, "%-8s %-3s%9s  %8s   3:04p", name, extension, size, date);
  return line;
}
const std::string kDirLine = DirLine("CHESS", "ZIP", "12345", " 1-05-94");
// Interrupt first, then suspend: Ctrl-C and Ctrl-Z. A 0 in either place drops that key from the
// row.
constexpr JobKeys kUsualKeys{3, 26};

struct RowCase {
  const char* what;
  NewFilePlace place;
  std::string dir_line;
  JobKeys keys;
  const char* row;
};

class PromptInformationTable : public ::testing::TestWithParam<RowCase> {};

// The width check guards the table itself: an expected row of 80 characters that the code also
// produced would pass the equality alone.
TEST_P(PromptInformationTable, FitsWhatMattersMostIntoOneRow) {
  const RowCase& c = GetParam();
  std::string row = PromptInformation(c.place, c.dir_line, c.keys);
  EXPECT_EQ(row, c.row);
  EXPECT_LE(row.size(), kInformationWidth);
}

// The usual row is exactly 79 characters with short key names and would be 87 with long ones. The
// large-number row is 90 with short names, 80 without the date, still one too many, and 63 once
// the size goes too.
INSTANTIATE_TEST_SUITE_P(
    Rows, PromptInformationTable,
    ::testing::Values(
        // The size and the date leave room only for the keys' short names.
        RowCase{"usual", {3, 12, 4}, kDirLine, kUsualKeys,
                "3 of 12 new in area 4  12345 bytes  1-05-94  Tab archive text  ^N skip  ^C stop"},
        RowCase{"the terminal's own interrupt key", {3, 12, 4}, kDirLine, {24, 0},
                "3 of 12 new in area 4  12345 bytes  1-05-94  Tab archive text  ^N skip  ^X stop"},
        RowCase{"no interrupt key: no stop, room for the long names", {3, 12, 4}, kDirLine, {0, 26},
                "3 of 12 new in area 4  12345 bytes  1-05-94  Tab archive text  Ctrl-N skip"},
        RowCase{"a one-byte file", {1, 1, 0}, DirLine("A", "TXT", "1", "12-31-99"), kUsualKeys,
                "1 of 1 new in area 0  1 byte  12-31-99  Tab archive text  ^N skip  ^C stop"},
        RowCase{"an entry line in another layout: no size, no date", {1, 2, 0},
                "README   TXT <LINK>", kUsualKeys,
                "1 of 2 new in area 0  Tab archive text  Ctrl-N skip  Ctrl-C stop"},
        RowCase{"the suspend key where there is room", {1, 2, 0}, "X", {0, 26},
                "1 of 2 new in area 0  Tab archive text  Ctrl-N skip  Ctrl-Z suspend"},
        RowCase{"large numbers push out the date and then the size", {1234, 5678, 99},
                DirLine("BIGFILE", "ISO", "123456789", "12-31-99"), kUsualKeys,
                "1234 of 5678 new in area 99  Tab archive text  ^N skip  ^C stop"},
        RowCase{"a line out of the columns DIR writes: no size, no date", {3, 12, 4},
                "CHESS    ZIP      12345   1-05-94   3:04p", kUsualKeys,
                "3 of 12 new in area 4  Tab archive text  Ctrl-N skip  Ctrl-C stop"},
        RowCase{"a date not shaped as DIR writes it", {3, 12, 4},
                DirLine("CHESS", "ZIP", "12345", "1994-5-1"), kUsualKeys,
                "3 of 12 new in area 4  12345 bytes  Tab archive text  Ctrl-N skip  Ctrl-C stop"}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names and needs them
      // unique, so two labels must differ in more than punctuation.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += (std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
      return name;
    });

TEST(PromptInformation, KeysAreNamedAsTheOperatorTypesThem) {
  struct Case {
    unsigned char key;
    const char* long_name;
    const char* short_name;
  } cases[] = {{3, "Ctrl-C", "^C"},   {24, "Ctrl-X", "^X"},  {28, "Ctrl-\\", "^\\"},
               {127, "Del", "^?"},    {'q', "q", "q"},       {' ', "Space", "Space"},
               {0x83, "M-Ctrl-C", "M-^C"}};
  // For 0x83, which is 131, KeyName takes off 128, writes "M-" and names the remaining 3 as
  // Ctrl-C. The cast to int makes a failure print the code, not a raw character.
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.key, false), c.long_name) << int(c.key);
    EXPECT_EQ(KeyName(c.key, true), c.short_name) << int(c.key);
  }
}

}  // namespace
}  // namespace quorvell
