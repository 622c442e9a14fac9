/*
 * Reads small byte strings through TextReader and checks the lines, the answers of AtEnd and, for
 * the FILES.BBS reading, how each read stopped. Two tables of shapes cover the two readings, and
 * similar bytes appear in both with different results. Further tests hand the bytes over one at a
 * time or in more than one buffer's worth, so that line ends and marks meet a refill. Reading past
 * the end must raise kInputPastEnd.
 */
#include "platform/text_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "support/error_of.h"

namespace quorvell {
namespace {

using namespace std::string_literals;


struct Shape {
  const char* name;
  // Held as a string because some cases contain NUL bytes; those use the s suffix, as a plain
  // literal would be cut at the first NUL.
  std::string bytes;
  std::vector<std::string> lines;  // every read until the end
};

// GoogleTest finds this by the argument's namespace and prints the name for a failing case instead
// of the raw bytes.
void PrintTo(const Shape& value, std::ostream* out) { *out << value.name; }

// One is 45 characters over the limit of a read and the other fills it exactly. They stand above
// the tables because globals in a file are initialised in order.
const std::string k300(300, 'x');
const std::string k255(255, 'y');

// Literals are broken after \x1a because a hex escape takes in every hex digit that follows:
// "\x1a" "ef" is a mark and two letters, while \x1aef would be a single escape.
const Shape kShapes[] = {
    {"cr_lf", "ab\r\ncd\r\n", {"ab", "cd"}},
    {"cr_alone_ends_a_line", "ab\rcd\r", {"ab", "cd"}},
    {"lf_cr_inside_a_line", "ab\n\rcd\r\n", {"ab\n\rcd"}},
    {"lf_alone_never_ends", "ab\ncd\r\nef\n", {"ab\ncd", "ef\n"}},
    {"several_lfs_after_cr", "ab\r\n\n\n\ncd\r\n", {"ab", "cd"}},
    {"cr_after_lf_kept_as_character", "a\n\r\nb\r", {"a\n\r\nb"}},
    // The LF after an ending CR is skipped, not part of the next line, so a
    // CR after it ends an empty line.
    {"cr_after_skipped_lf_ends_empty_line", "a\r\n\rb\r\n", {"a", "", "b"}},
    {"two_crs_give_an_empty_line", "a\r\rb", {"a", "", "b"}},
    {"mark_in_the_middle_ends_the_file", "ab\r\ncd\x1a" "ef\r\n", {"ab", "cd"}},
    {"mark_right_after_a_line_end", "ab\r\n\x1a" "cd\r\n", {"ab"}},
    {"mark_first", "\x1a" "ab\r\n", {}},
    {"nul_stays_in_the_line", "a\0b\0\r\n"s, {"a\0b\0"s}},
    {"high_bytes_stay", "\xe9\xff\x80\r\n", {"\xe9\xff\x80"}},
    {"last_line_without_end", "ab\r\ncd", {"ab", "cd"}},
    {"mark_ends_the_last_line", "ab\x1a\x1a", {"ab"}},
    {"long_line_split_255_45", k300 + "\r\nz\r\n", {k300.substr(0, 255), k300.substr(255), "z"}},
    {"exactly_255_then_cr_lf", k255 + "\r\nz", {k255, "z"}},
    {"exactly_255_without_end", k255, {k255}},
    {"empty_file", "", {}},
    {"only_line_ends", "\r\n\r\n", {"", ""}},
};

class ReadTextLineShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ReadTextLineShapes, GivesTheLinesAndAtEndAfterEach) {
  const Shape& shape = GetParam();
  TextReader reader(InputFileOf(shape.bytes));
  for (std::size_t i = 0; i < shape.lines.size(); ++i) {
    ASSERT_FALSE(reader.AtEnd()) << "before line " << i;
    EXPECT_EQ(reader.ReadLine(), shape.lines[i]) << "line " << i;
    // The end must be known right after the last line, before another read is tried: in "ab", CR
    // LF, mark, "cd", AtEnd is already true after "ab".
    EXPECT_EQ(reader.AtEnd(), i + 1 == shape.lines.size()) << "after line " << i;
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(ErrorOf([&] { reader.ReadLine(); }), kInputPastEnd);
  // Staying at the end: reading again fails again.
  EXPECT_EQ(ErrorOf([&] { reader.ReadLine(); }), kInputPastEnd);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(TextReader, ReadTextLineShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The FILES.BBS reading, with how each read stopped.
struct FilesBbsReadingShape {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  // One for each line, in the same order.
  std::vector<LineStop> stops;
};

void PrintTo(const FilesBbsReadingShape& value, std::ostream* out) { *out << value.name; }

using enum LineStop;

// Where a mark stands decides how many lines come out. After text it ends that line, even one of
// exactly 255 characters, and adds no empty line; at the start of a line it ends an empty one.
// Marks with nothing after them give no line at all.
const FilesBbsReadingShape kFilesBbsShapes[] = {
    {"cr_lf", "ab\r\ncd\r\n", {"ab", "cd"}, {kCrLf, kCrLf}},
    {"lf_alone", "ab\ncd\n", {"ab", "cd"}, {kLf, kLf}},
    {"cr_alone", "ab\rcd", {"ab", "cd"}, {kCr, kEnd}},
    // Only one LF belongs to a CR; the next ends an empty line.
    {"cr_lf_lf", "ab\r\n\ncd", {"ab", "", "cd"}, {kCrLf, kLf, kEnd}},
    {"lf_cr", "ab\n\rcd", {"ab", "", "cd"}, {kLf, kCr, kEnd}},
    {"mark_inside_a_line", "ab\x1a" "cd\r\n", {"ab", "cd"}, {kInnerMark, kCrLf}},
    {"marks_at_a_line_start", "ab\r\n\x1a\x1a" "cd", {"ab", "", "cd"}, {kCrLf, kInnerMark, kEnd}},
    {"mark_first", "\x1a" "ab", {"", "ab"}, {kInnerMark, kEnd}},
    {"marks_at_the_end", "ab\r\n\x1a\x1a", {"ab"}, {kCrLf}},
    {"marks_end_an_unended_line", "ab\x1a\x1a", {"ab"}, {kEnd}},
    {"only_marks", "\x1a\x1a", {}, {}},
    {"long_line", k300 + "\n", {k300.substr(0, 255), k300.substr(255)}, {kLimit, kLf}},
    {"exactly_255_then_lf", k255 + "\nz", {k255, "z"}, {kLf, kEnd}},
    {"exactly_255_then_mark", k255 + "\x1a" "z", {k255, "z"}, {kInnerMark, kEnd}},
    {"nul_and_high_bytes_stay", "a\0\xff\n"s, {"a\0\xff"s}, {kLf}},
};

class FilesBbsReadingShapes : public ::testing::TestWithParam<FilesBbsReadingShape> {};

TEST_P(FilesBbsReadingShapes, GivesTheLinesAndHowEachStopped) {
  const FilesBbsReadingShape& shape = GetParam();
  TextReader reader(InputFileOf(shape.bytes), LineEnds::kFilesBbs);
  std::vector<std::string> lines;
  std::vector<LineStop> stops;
  // AtEnd alone decides how often to read, so comparing the whole lists also catches a read too
  // many or too few.
  while (!reader.AtEnd()) {
    lines.push_back(reader.ReadLine());
    stops.push_back(reader.last_stop());
  }
  EXPECT_EQ(lines, shape.lines);
  EXPECT_EQ(stops, shape.stops);
  EXPECT_EQ(ErrorOf([&] { reader.ReadLine(); }), kInputPastEnd);
}

INSTANTIATE_TEST_SUITE_P(TextReader, FilesBbsReadingShapes, ::testing::ValuesIn(kFilesBbsShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// AtEnd is true after "one" with or without a line end; only last_line_ended tells the two apart.
TEST(TextReader, AtEndOnAnEmptyFileAndAfterTheLastLine) {
  EXPECT_TRUE(TextReader(InputFileOf("")).AtEnd());

  TextReader ended(InputFileOf("one\r\n"));
  EXPECT_FALSE(ended.AtEnd());
  ended.ReadLine();
  EXPECT_TRUE(ended.AtEnd());
  EXPECT_TRUE(ended.last_line_ended());

  TextReader unended(InputFileOf("one"));
  unended.ReadLine();
  EXPECT_TRUE(unended.AtEnd());
  EXPECT_FALSE(unended.last_line_ended());
}

// A file read in pieces: lines and their ends may straddle the pieces.
class TrickleFile : public InputFile {
 public:
  explicit TrickleFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // TextReader takes 0 bytes as the end of the file, so 0 may be returned for a non-empty buffer
    // only once the bytes are used up.
    if (at_ == bytes_.size() || size == 0) return 0;
    *buffer = bytes_[at_++];
    return 1;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

// The three LFs after the first CR are skipped although each comes in a read of its own. The CR
// after "cd" and LF stays in the line, the one after "ef" ends it, and the mark ends the file
// before "gh".
TEST(TextReader, LinesStraddlingShortReadsComeOutWhole) {
  TextReader reader(std::make_unique<TrickleFile>("ab\r\n\n\ncd\n\ref\r\x1a" "gh"));
  EXPECT_EQ(reader.ReadLine(), "ab");
  EXPECT_EQ(reader.ReadLine(), "cd\n\ref");
  EXPECT_TRUE(reader.AtEnd());
}

// The two marks after "cd" have bytes behind them and so end an empty line; the two after "ef"
// have none and are the end of the file, so no fifth line comes.
TEST(TextReader, TheFilesBbsReadingAcrossShortReads) {
  TextReader reader(std::make_unique<TrickleFile>("ab\r\ncd\n\x1a\x1a" "ef\r\x1a\x1a"),
                    LineEnds::kFilesBbs);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "", "ef"}));
}

// The text has 228,890 bytes, so the buffer of 65,536 is filled four times and lines are likely to
// be cut at its edges. A line lost or split there would change the count.
TEST(TextReader, LongFileBeyondOneBufferIsReadCompletely) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  TextReader reader(InputFileOf(bytes));
  int count = 0;
  std::string last;
  while (!reader.AtEnd()) {
    last = reader.ReadLine();
    ++count;
  }
  EXPECT_EQ(count, 20000);
  EXPECT_EQ(last, "line 19999");
}

}  // namespace
}  // namespace quorvell
