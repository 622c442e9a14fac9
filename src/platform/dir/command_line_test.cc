/*
 * Runs the parser over two tables of word lists: one must give a request with the expected path
 * and output, the other must give nullopt.
 */
#include "platform/dir/command_line.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

using Words = std::vector<std::string>;

TEST(DirCommandLine, TheDirCommandWithOrWithoutAPath) {
  struct Case {
    Words words;
    std::string path, output;
  } cases[] = {
      {{"/C", "dir", "C:\\FILES", ">", "~~~~~~~~.~~~"}, "C:\\FILES", "~~~~~~~~.~~~"},
      {{"/c", "DIR", "c:", ">", "out"}, "c:", "out"},
      {{"/C", "Dir", ">", "LIST.TXT"}, "", "LIST.TXT"},
  };
  for (const auto& c : cases) {
    auto request = ParseDirCommand(c.words);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(request) << c.words.size();
    EXPECT_EQ(request->path, c.path);
    EXPECT_EQ(request->output, c.output);
  }
}

// Cases of four or five words pass the count check and are refused for what they hold: in "/C dir
// > >" the output is ">", in "/C dir > > out" the path is.
TEST(DirCommandLine, AnythingElseIsABadCommand) {
  Words bad[] = {
      {},
      {"/C"},
      {"/C", "dir"},
      {"/C", "dir", "C:\\FILES"},
      {"/C", "dir", "C:\\FILES", ">"},
      {"/C", "dir", "C:\\FILES", "out"},
      {"/C", "dir", "C:\\MY", "FILES", ">", "out"},
      {"/C", "dir", "C:\\FILES", ">", "out", "more"},
      {"/C", "dir", "C:\\FILES", ">>", "out"},
      {"/C", "dir", ">", ">"},
      {"/C", "dir", ">", ">", "out"},
      {"/C", "copy", "a", ">", "out"},
      {"/K", "dir", "C:", ">", "out"},
      {"dir", "C:", ">", "out"},
      {"/C", "dir", "C:", ">", ""},
  };
  for (const auto& words : bad) {
    std::string joined;
    for (const auto& w : words) joined += w + " ";
    EXPECT_FALSE(ParseDirCommand(words)) << joined;
  }
}

}  // namespace
}  // namespace quorvell
