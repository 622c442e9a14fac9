/*
 * Builds record bytes by hand and checks what the area configuration code makes of them, without
 * touching a disk. Settings lays down the 164 bytes before the path, Record adds the path, a NUL
 * and trailing bytes, and With overwrites a single byte. PathOrError then sends the result through
 * OneRecord and a Channels object into ReadAreaPath, and turns either outcome into one string, so
 * a table row can expect a path or an error number alike.
 */
#include "area/area_config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.h"

namespace quorvell {
namespace {

using namespace std::string_literals;

// One configuration file, held in memory.
class OneRecord : public FileService {
 public:
  explicit OneRecord(std::string bytes) : bytes_(std::move(bytes)) {}
  std::unique_ptr<InputFile> OpenForReading(std::string_view) override {
    return InputFileOf(bytes_);
  }
  bool Remove(std::string_view) override { return true; }
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view) override {
    Raise(kPathFileAccessError);
  }

 private:
  std::string bytes_;
};

// The area path read from `bytes`, or the error number as "error N".
std::string PathOrError(const std::string& bytes) {
  OneRecord files(bytes);
  Channels channels(files);
  // Opened outside the try block, so a failure to open escapes and fails the test instead of
  // passing for an "error N" result of ReadAreaPath.
  channels.OpenForReading(1, "system.bbs");
  try {
    return ReadAreaPath(channels, 1);
  } catch (const Failure& failure) {
    return "error " + std::to_string(failure.number());
  }
}

// 164 bytes of settings (no CR, 26 or NUL), then the path field.
std::string Settings() {
  std::string settings;
  for (int i = 0; i < 164; ++i) settings.push_back(static_cast<char>('a' + i % 26));
  return settings;
}

// The path starts at offset 164, so "C:\\X" fills 164 to 167 and its NUL stands at 168. A path
// with a NUL inside must come as a std::string, since a plain literal would end at that NUL.
std::string Record(std::string_view path, std::string_view after_nul = std::string(60, '\x07')) {
  return Settings() + std::string(path) + '\0' + std::string(after_nul);
}

// Takes the record by value and keeps its length, so the offsets of all other bytes stay as they
// were.
std::string With(std::string record, std::size_t offset, char byte) {
  record.replace(offset, 1, 1, byte);
  return record;
}

TEST(AreaConfig, FileNamesForTheAreas) {
  struct Case {
    int area;
    const char* name;
  } cases[] = {{0, "system.bbs"}, {1, "system1.bbs"}, {9, "system9.bbs"},
               {10, "system10.bbs"}, {99, "system99.bbs"}};
  for (const auto& c : cases)
    EXPECT_EQ(AreaConfigFileName(AreaNumberText(c.area)), c.name) << c.area;
  // Area 0 gives a lone blank and a single digit has a blank before it, yet the file names above
  // contain no blank.
  EXPECT_EQ(AreaNumberText(0), " ");
  EXPECT_EQ(AreaNumberText(7), " 7");
}

// The longest path accepted has 38 characters, at offsets 164 to 201 with the NUL at 202; one more
// moves the NUL to 203 and gives error 5. A CR or a byte 26 matters only before the NUL: at 163 or
// 167 it spoils the record, after the NUL it changes nothing.
TEST(AreaConfig, PathOutOfRecordShapes) {
  const std::string k38(38, 'P');
  const std::string k39(39, 'Q');
  struct Case {
    const char* name;
    std::string bytes, result;
  } cases[] = {
      {"a_path", Record("C:\\FILES\\UPLOAD"), "C:\\FILES\\UPLOAD"},
      {"letters_keep_their_case", Record("c:\\Files\\upLoad"), "c:\\Files\\upLoad"},
      {"empty_path", Record(""), ""},
      {"path_38_characters", Record(k38), k38},
      {"path_39_characters_nul_at_203", Record(k39), "error 5"},
      {"nothing_after_the_nul", Settings() + "C:\\X" + '\0', "C:\\X"},
      {"record_of_164_bytes", Settings(), "error 5"},
      {"record_of_100_bytes", Settings().substr(0, 100), "error 5"},
      {"path_without_nul_at_the_end", Settings() + "C:\\FILES", "error 5"},
      {"cr_in_the_settings", With(Record("C:\\X"), 40, '\r'), "error 5"},
      {"mark_in_the_settings", With(Record("C:\\X"), 163, '\x1a'), "error 5"},
      {"cr_inside_the_path", With(Record("C:\\FILES"), 167, '\r'), "error 5"},
      // A CR directly after an LF stays in the line as a character.
      {"lf_cr_in_the_settings", With(With(Record("C:\\X"), 40, '\n'), 41, '\r'), "C:\\X"},
      {"lf_in_the_settings", With(Record("C:\\X"), 40, '\n'), "C:\\X"},
      {"nul_in_the_settings", With(Record("C:\\X"), 40, '\0'), "C:\\X"},
      {"cr_after_the_nul", Record("C:\\X", "\r\n\x1a more"), "C:\\X"},
      {"mark_after_the_nul", Record("C:\\X", "\x1a"), "C:\\X"},
      {"path_then_cr_instead_of_nul", Settings() + "C:\\X\r" + '\0', "error 5"},
      {"only_the_first_nul_counts", Record("C:\\A\0B"s), "C:\\A"},
      {"empty_file", "", "error 62"},
      {"mark_first", "\x1a" + Record("C:\\X"), "error 62"},
      {"cr_first", "\r" + Record("C:\\X"), "error 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathOrError(c.bytes), c.result) << c.name;
}

TEST(AreaConfig, ThePathIsTakenFromTheFirstLineOnly) {
  // A record line cut by a CR, the path in the next line: the window is empty.
  std::string bytes = Settings().substr(0, 10) + "\r\n" + Record("C:\\X");
  EXPECT_EQ(PathOrError(bytes), "error 5");
  // Cutting at 200 bytes still leaves the NUL at 168, so a shortened record line yields its path.
  EXPECT_EQ(AreaPathOfRecordLine(Record("C:\\Y").substr(0, 200)), "C:\\Y");
}

}  // namespace
}  // namespace quorvell
