/*
 * Runs MaintainArea over fakes and checks which files it skips, why, and what reaches FILES.BBS,
 * the log and the diagnostics. Area sets up the listing and the FILES.BBS text; a test then
 * adjusts rules, keys or file facts on area.fake before calling Maintained, which does the run.
 * What the run recorded stays in area.fake for the later checks.
 */
#include "listing/passed_over.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "listing/maintain_area.h"
#include "platform/failure.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;

constexpr char kFilesBbs[] = "C:\\UP\\FILES.BBS";

// The base takes columns 1 to 8 and the extension 10 to 12. An empty extension still leaves its
// columns blank, so ICONS keeps the layout of the others.
std::string Entry(std::string_view base, std::string_view extension) {
  std::string line(base);
  line.resize(9, ' ');
  line += extension;
  line.resize(12, ' ');
  return line + "       200   1-05-94   3:04p";
}

// Area C:\UP with this FILES.BBS and listing these (base, extension) files.
struct Area {
  Area(std::string files_bbs, std::vector<std::pair<std::string, std::string>> files) {
    fake.files.files[kFilesBbs] = std::move(files_bbs);
    std::string listing = "\r\n Volume in drive C has no label\r\n Directory of  C:\\UP\r\n\r\n";
    for (const auto& [base, extension] : files) listing += Entry(base, extension) + "\r\n";
    listing += "        9 File(s)     123456 bytes free\r\n";
    // The listing appears only once the fake interpreter runs. It is captured by value because the
    // constructor's local is gone by then; `this` is captured too, so an Area must not be copied
    // or moved.
    fake.interpreter.on_run = [this, listing](std::string_view) {
      fake.files.files["~~~~~~~~.~~~"] = listing;
    };
    fake.state.area_path = "C:\\UP";
    fake.state.run_mode = RunMode::kBatch;
  }
  // Each string starts with the enumerator's number (0 listed, 1 left out, 2 unlistable), so
  // reordering PassedOverKind breaks the expectations. The bar makes the key's blank padding to 13
  // columns visible.
  std::vector<std::string> Maintained() {
    MaintainArea(fake.state);
    std::vector<std::string> passed;
    for (const PassedOver& over : fake.state.passed_over)
      passed.push_back(std::to_string(static_cast<int>(over.kind)) + " " + over.name_key + "|" +
                       over.reason);
    return passed;
  }
  FakeRun fake;
};

TEST(PassesOver, ListedByFirstWordLeftOutOrUnlistableAndAddsTheRest) {
  // The three lines name their files differently: in lower case, without a dot, and with a dot
  // followed by a tab. Each must still match, which leaves CHESS.ZIP as the one file added.
  Area area("a0trk1.mp3 ATB - 9 PM\r\nTEMP         a folder's worth\r\nicons.\tpictures\r\n",
            {{"-DASH", "ZIP"}, {"A0TRK1", "MP3"}, {"CHESS", "ZIP"}, {"ICONS", ""}, {"TEMP", ""},
             {"UPLOAD", "TMP"}});
  area.fake.state.upload_rules.masks.push_back({*DosMask::Parse("*.TMP"), "ignored by *.TMP"});
  EXPECT_EQ(area.Maintained(), (std::vector<std::string>{
                                   "2 -DASH.ZIP    |",
                                   "0 A0TRK1.MP3   |",
                                   "0 ICONS.       |",
                                   "0 TEMP.        |",
                                   "1 UPLOAD.TMP   |ignored by *.TMP",
                               }));
  EXPECT_EQ(area.fake.files.files[kFilesBbs],
            "a0trk1.mp3 ATB - 9 PM\r\nTEMP         a folder's worth\r\nicons.\tpictures\r\n"
            "CHESS.ZIP    No description given at upload\r\n");
  EXPECT_EQ(area.fake.state.new_file_count, 1);
  const std::string unlistable =
      "area 0: C:\\UP\\FILES.BBS: -DASH.ZIP is not added: its line would begin with \"-\", which "
      "readers of FILES.BBS take for a line of no file: rename the file";
  EXPECT_EQ(area.fake.log.events,
            (std::vector<std::string>{"diagnostic: " + unlistable,
                                      "area 0: added CHESS.ZIP (description: batch text)",
                                      "area 0: left out UPLOAD.TMP: ignored by *.TMP"}));
  EXPECT_EQ(area.fake.diagnostics.lines, std::vector<std::string>{unlistable});
}

TEST(PassesOver, AManualRunCountsOnlyTheFilesItAsksForAndSaysEachPassedOverOnce) {
  Area area("a0trk1.mp3 ATB - 9 PM\r\n",
            {{"-DASH", "ZIP"}, {"A0TRK1", "MP3"}, {"CHESS", "ZIP"}, {"UPLOAD", "TMP"}});
  area.fake.state.run_mode = RunMode::kManual;
  area.fake.state.upload_rules.masks.push_back({*DosMask::Parse("*.TMP"), "ignored by *.TMP"});
  area.fake.keyboard.Push(Key::Of(Key::Kind::kEnter));
  // Three of the four files are skipped, so the single Enter answers the one prompt, for
  // CHESS.ZIP, and the row's total is 1.
  EXPECT_EQ(area.Maintained().size(), 3u);
  ASSERT_FALSE(area.fake.display.information.empty());
  EXPECT_TRUE(area.fake.display.information.front().starts_with("1 of 1 new in area 0"))
      << area.fake.display.information.front();
  EXPECT_EQ(area.fake.diagnostics.lines.size(), 1u);  // -DASH.ZIP, once
  EXPECT_EQ(std::count(area.fake.log.events.begin(), area.fake.log.events.end(),
                       "area 0: left out UPLOAD.TMP: ignored by *.TMP"),
            1);
}

TEST(PassesOver, AsksForAFilesFactsOnlyWhenARuleNeedsThem) {
  Area area("", {{"EMPTY", "ZIP"}, {"FRESH", "ZIP"}, {"OLD", "ZIP"}});
  // Ages count back from the run's start: against a settle time of 60 seconds, FRESH.ZIP at 30 is
  // too new and OLD.ZIP at two hours is not. EMPTY.ZIP is as old as OLD.ZIP, so its zero size
  // alone leaves it out.
  auto now = area.fake.state.began;
  area.fake.files.facts["C:\\UP\\EMPTY.ZIP"] = {0, now - std::chrono::hours(2)};
  area.fake.files.facts["C:\\UP\\FRESH.ZIP"] = {10, now - std::chrono::seconds(30)};
  area.fake.files.facts["C:\\UP\\OLD.ZIP"] = {10, now - std::chrono::hours(2)};
  area.fake.state.upload_rules.skip_empty = true;
  area.fake.state.upload_rules.settle = std::chrono::seconds(60);
  EXPECT_EQ(area.Maintained(), (std::vector<std::string>{"1 EMPTY.ZIP    |empty",
                                                         "1 FRESH.ZIP    |still changing"}));
  EXPECT_EQ(area.fake.files.files[kFilesBbs], "OLD.ZIP      No description given at upload\r\n");

  // Here the test sets no rule and registers no facts, and the file is added.
  Area plain("", {{"EMPTY", "ZIP"}});
  EXPECT_TRUE(plain.Maintained().empty());
  EXPECT_EQ(plain.fake.state.new_file_count, 1);
}

}  // namespace
}  // namespace quorvell
