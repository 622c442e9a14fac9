#include "listing/batch_description.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/failure.h"
#include "support/archives.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::ArchiveFormat;
using testing::FakeRun;
using testing::MakeArchive;
using Lines = std::vector<Text>;

TEST(DescriptionSetting, OnlyDizInEitherCaseTurnsItOn) {
  struct Case {
    std::optional<std::string> value;
    bool on;
    std::vector<std::string> reported;
  } cases[] = {
      {std::nullopt, false, {}},
      {"", false, {}},
      {"diz", true, {}},
      {"DIZ", true, {}},
      {"Diz", true, {}},
      {"yes",
       false,
       {"QUORVELL_DESCRIPTIONS=yes is not a known setting (only diz is); the fixed "
        "description is used"}},
      {" diz",
       false,
       {"QUORVELL_DESCRIPTIONS= diz is not a known setting (only diz is); the fixed "
        "description is used"}},
  };
  for (const Case& c : cases) {
    FakeRun fake;
    if (c.value) fake.environment.Set(kDescriptionsSetting, *c.value);
    fake.state.descriptions_from_diz = !c.on;
    ReadDescriptionSetting(fake.state);
    EXPECT_EQ(fake.state.descriptions_from_diz, c.on) << c.value.value_or("(unset)");
    EXPECT_EQ(fake.diagnostics.lines, c.reported) << c.value.value_or("(unset)");
  }
}

TEST(DescriptionSetting, IsReadForBatchRunsOnly) {
  for (const char* tail : {"/B", "/M", "/H"}) {
    FakeRun fake;
    fake.environment.Set(kDescriptionsSetting, "nonsense");
    fake.Run(tail);
    auto about_setting = std::count_if(
        fake.diagnostics.lines.begin(), fake.diagnostics.lines.end(),
        [](const std::string& line) { return line.starts_with(kDescriptionsSetting); });
    EXPECT_EQ(about_setting, std::string(tail) == "/B" ? 1 : 0) << tail;
  }
}

struct BatchCase {
  const char* what;
  std::optional<std::string> file;  // bytes of C:\FILES\CHESS.ZIP, none when missing
  Lines lines;
  DescriptionSource source;
  std::vector<std::string> reported;
};

TEST(BatchEntryFor, TheDizLinesOrTheFixedTextWithTheReason) {
  const Text fixed = "CHESS.ZIP    No description given at upload";
  constexpr DescriptionSource kFixed = DescriptionSource::kBatchText;
  BatchCase cases[] = {
      {"a DIZ of two lines",
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "\x1b[1mChess\x1b[0m\r\n  for two\r\n"}}),
       {"CHESS.ZIP    Chess", "               for two"},
       DescriptionSource::kFileIdDiz,
       {}},
      {"no DIZ", MakeArchive(ArchiveFormat::kZip, {{"CHESS.EXE", "MZ"}}), {fixed}, kFixed, {}},
      {"a DIZ with nothing to show",
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", " \r\n"}}),
       {fixed},
       kFixed,
       {}},
      {"not an archive",
       "Just text\r\n",
       {fixed},
       kFixed,
       {"C:\\FILES\\CHESS.ZIP is not an archive; the fixed description is used"}},
      {"cannot be opened",
       std::nullopt,
       {fixed},
       kFixed,
       {"C:\\FILES\\CHESS.ZIP cannot be read; the fixed description is used"}},
  };
  for (const BatchCase& c : cases) {
    FakeRun fake;
    fake.state.descriptions_from_diz = true;
    fake.state.area_path = "c:\\files";
    if (c.file) fake.files.files["C:\\FILES\\CHESS.ZIP"] = *c.file;
    BatchEntry entry = BatchEntryFor(fake.state, "CHESS.ZIP    ");
    EXPECT_EQ(entry.lines, c.lines) << c.what;
    EXPECT_EQ(entry.source, c.source) << c.what;
    EXPECT_EQ(fake.diagnostics.lines, c.reported) << c.what;
  }
}

TEST(BatchEntryFor, OffOpensNothing) {
  FakeRun fake;
  fake.state.area_path = "C:\\FILES";
  fake.files.files["C:\\FILES\\CHESS.ZIP"] =
      MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "Chess"}});
  BatchEntry entry = BatchEntryFor(fake.state, "CHESS.ZIP    ");
  EXPECT_EQ(entry.lines, Lines{"CHESS.ZIP    No description given at upload"});
  EXPECT_TRUE(fake.files.opened_for_reading.empty());
}

TEST(BatchEntryFor, AKeyWithoutExtensionNamesTheFileWithoutItsDot) {
  FakeRun fake;
  fake.state.descriptions_from_diz = true;
  fake.state.area_path = "C:\\FILES";
  fake.files.files["C:\\FILES\\README"] =
      MakeArchive(ArchiveFormat::kTar, {{"FILE_ID.DIZ", "Read me"}});
  EXPECT_EQ(BatchEntryFor(fake.state, "README.      ").lines, Lines{"README.      Read me"});
}

}  // namespace
}  // namespace quorvell
