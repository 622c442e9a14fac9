/*
 * Feeds OutputLines text cut at awkward places and compares the lines its sink receives, both for
 * ordinary output and for a line that never ends.
 */
#include "platform/output_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvell {
namespace {

std::vector<std::string> LinesOf(const std::vector<std::string>& pieces) {
  std::vector<std::string> lines;
  // The view points into a buffer that OutputLines clears once the sink returns, so each line is
  // copied.
  OutputLines output([&](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& piece : pieces) output.Add(piece);
  // Without this call the "no end" case would yield no line.
  output.Finish();
  return lines;
}

TEST(OutputLines, CutsAtLineEndsWhateverThePieces) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{"Insufficient disk space\r\n"}, {"Insufficient disk space"}},
      {{"one\ntwo\n"}, {"one", "two"}},
      {{"sp", "lit li", "ne\r", "\nnext"}, {"split line", "next"}},
      {{"no end"}, {"no end"}},
      {{"\r\n\n   \r\nafter blanks  \r\n"}, {"after blanks"}},
      {{""}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(c.pieces), c.lines) << c.pieces[0];
}

TEST(OutputLines, AnEndlessLineComesInBoundedPieces) {
  // That is 2053 bytes: Add passes on two pieces of 1024, and Finish the last five.
  std::vector<std::string> lines = LinesOf({std::string(OutputLines::kMaxLine * 2 + 5, 'x')});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), OutputLines::kMaxLine);
  EXPECT_EQ(lines[2], "xxxxx");
}

}  // namespace
}  // namespace quorvell
