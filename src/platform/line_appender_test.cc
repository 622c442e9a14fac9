#include "platform/line_appender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/memory_output_file.h"

namespace quorvell {
namespace {

// A file that counts what is read of it.
class CountedReads : public testing::MemoryOutputFile {
 public:
  CountedReads(std::string& content, std::uint64_t& read)
      : MemoryOutputFile(content), read_(read) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    std::size_t got = MemoryOutputFile::ReadAt(offset, buffer, size);
    read_ += got;
    return got;
  }

 private:
  std::uint64_t& read_;
};

TEST(TailMendCost, OnlyTheTailIsRead) {
  for (std::string tail : {"B", "B\x1a\x1a"}) {
    std::string content;
    for (int i = 0; i < 200000; ++i) content += "FILE.ZIP     A description\r\n";
    content += tail;
    std::uint64_t read = 0;
    LineAppender appender(std::make_unique<CountedReads>(content, read));
    appender.AppendLine("N1");
    appender.AppendLine("N2");
    EXPECT_LE(read, 8192u) << "of " << content.size() << " bytes";
    EXPECT_TRUE(content.ends_with("B\r\nN1\r\nN2\r\n"));
  }
}

// A file that another program cuts shorter between the appender's asking
// its size and its reading the tail back.
class CutBeforeTheFirstRead : public testing::MemoryOutputFile {
 public:
  CutBeforeTheFirstRead(std::string& content, std::string cut_to)
      : MemoryOutputFile(content), content_(content), cut_to_(std::move(cut_to)) {}
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) override {
    if (!cut_) content_ = cut_to_;
    cut_ = true;
    return MemoryOutputFile::ReadAt(offset, buffer, size);
  }

 private:
  std::string& content_;
  std::string cut_to_;
  bool cut_ = false;
};

// The tail is found at the file's end as it is when read, and the file never
// grows by anything but the appended lines and their line end.
TEST(TailMendRace, AFileCutShorterMeanwhileGainsNoNulBytes) {
  struct Case {
    std::string cut_to, after;
  } cases[] = {
      {"A\r\nB", "A\r\nB\r\nN1\r\n"},
      {"A\r\n\x1a", "A\r\nN1\r\n"},
      {"A\r\n", "A\r\nN1\r\n"},
      {"", "N1\r\n"},
  };
  for (const Case& c : cases) {
    std::string content = "A\r\n" + std::string(10000, 'x') + "\r\n";
    LineAppender appender(std::make_unique<CutBeforeTheFirstRead>(content, c.cut_to));
    appender.AppendLine("N1");
    EXPECT_EQ(content, c.after) << ::testing::PrintToString(c.cut_to);
  }
}

}  // namespace
}  // namespace quorvell
