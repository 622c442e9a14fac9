/*
 * Checks the parser and its lookup together, through the public constructor and Find alone. The
 * texts mix line ends, quoting and repeated names, and the expectations tell an empty description
 * from no entry.
 */
#include "listing/descript_ion.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

using namespace std::string_literals;

TEST(DescriptIon, FindsEachNamesFirstDescription) {
  // Only one blank is taken after a name, so go.zip keeps the second as the start of its
  // description. The later chess.zip line makes the same key as the first and is ignored.
  DescriptIon file(
      "CHESS.ZIP Chess for two\r\n"
      "go.zip  Go, after two blanks\n"
      "\"TETRIS.ARC\" Quoted\r\n"
      "\"Long File Name.zip\" A name no DOS program sees\r\n"
      "README. Read me\r"
      "NOTES Notes, no extension\r\n"
      "ART.ZIP Art\x04\xc2\x01\x02 manager data\r\n"
      "chess.zip A second line for CHESS.ZIP\r\n"
      "EMPTY.ZIP\r\n"
      "\"OPEN.ZIP quote never closed\r\n"
      "\r\n"
      "LAST.ZIP Last, unended"s);
  struct Case {
    const char* name;
    std::optional<std::string_view> description;
  } cases[] = {
      {"CHESS.ZIP", "Chess for two"},
      {"GO.ZIP", " Go, after two blanks"},
      {"TETRIS.ARC", "Quoted"},
      {"README", "Read me"},
      {"NOTES", "Notes, no extension"},
      {"ART.ZIP", "Art"},
      {"EMPTY.ZIP", ""},
      {"LAST.ZIP", "Last, unended"},
      {"OPEN.ZIP", std::nullopt},
      {"LONG FILE NAME.ZIP", std::nullopt},
      {"NONE.ZIP", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(file.Find(c.name), c.description) << c.name;
}

TEST(DescriptIon, EndsAtAnEndOfFileMark) {
  // The literal is split after \x1a because B is a hex digit and would join the escape.
  DescriptIon file("A.ZIP First\r\n\x1a" "B.ZIP After the mark\r\n");
  EXPECT_EQ(file.Find("A.ZIP"), "First");
  EXPECT_EQ(file.Find("B.ZIP"), std::nullopt);
}

TEST(DescriptIon, StaysRightWhenMoved) {
  // A text this short may sit inside the string object itself, so the move can change its address;
  // stored offsets survive that, stored views would not.
  DescriptIon small("A B\n");
  DescriptIon moved = std::move(small);
  EXPECT_EQ(moved.Find("A"), "B");
  EXPECT_EQ(DescriptIon().Find("A"), std::nullopt);
}

}  // namespace
}  // namespace quorvell
