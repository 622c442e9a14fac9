/*
 * Checks TailWords against a table of tails, from the empty one to a DIR line with a redirection.
 */
#include "platform/command_tail.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

TEST(TailWords, AreWhatLiesBetweenBlanks) {
  using Words = std::vector<std::string>;
  struct Case {
    std::string tail;
    Words words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"/C dir C:\\FILES > ~~~~~~~~.~~~", {"/C", "dir", "C:\\FILES", ">", "~~~~~~~~.~~~"}},
      {"  /C   dir  >  out  ", {"/C", "dir", ">", "out"}},
      {"/C dir\tC:\\A>out", {"/C", "dir\tC:\\A>out"}},
  };
  // The brackets make blanks at either end of a failing tail visible.
  for (const Case& c : cases) EXPECT_EQ(TailWords(c.tail), c.words) << "[" << c.tail << "]";
}

}  // namespace
}  // namespace quorvell
