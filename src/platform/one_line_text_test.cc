/*
 * Checks OneLineText on a table of paths, control bytes and high bytes, then checks that a typed
 * escape and the real byte it imitates come out different.
 */
#include "platform/one_line_text.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(OneLineText, ControlBytesAndABackslashBeforeAnXAreEscaped) {
  struct Case {
    // Strings rather than char pointers, so that the case built with a length of 4 keeps its NUL.
    std::string text, shown;
  } cases[] = {
      {"C:\\FILES\\UPLOADS", "C:\\FILES\\UPLOADS"},
      {"C:\\FILES\\XRAY", "C:\\FILES\\XRAY"},  // only a lower-case x follows
      {"C:\\x1b", "C:\\x5cx1b"},
      {"C:\\\x1b", "C:\\\\x1b"},
      {"C:\\UP\x1b[2J\nquorv200: forged", "C:\\UP\\x1b[2J\\x0aquorv200: forged"},
      {std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"tab\there", "tab\\x09here"},
      {"\xe9t\xe9", "\xe9t\xe9"},  // bytes past ASCII stay as the board has them
      {"ends in \\", "ends in \\"},
      {"\\x\\x", "\\x5cx\\x5cx"},
  };
  for (const Case& c : cases) EXPECT_EQ(OneLineText(c.text), c.shown) << c.text;
}

TEST(OneLineText, EscapedTextsOfDifferentBytesDiffer) {
  // The first comes out as C:\x5cx1b, the second as C:\x1b.
  EXPECT_NE(OneLineText("C:\\x1b"), OneLineText("C:\x1b"));
  EXPECT_NE(OneLineText("\\x0a"), OneLineText("\n"));
}

}  // namespace
}  // namespace quorvell
