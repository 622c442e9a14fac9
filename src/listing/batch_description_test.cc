/*
 * Checks how the description settings become an ordered list of sources, and how that list yields
 * a new file's FILES.BBS lines. A typical case builds a FakeRun, puts settings into its
 * environment or sources straight into its state, and stores archives and DESCRIPT.ION in the fake
 * file service. It then compares the entry, its source and the exact diagnostics, since staying
 * silent is as much a part of the behaviour as reporting. File keys are padded with blanks to 13
 * characters, because the description starts right after the key.
 */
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
using Sources = std::vector<DescriptionSource>;

constexpr DescriptionSource kDiz = DescriptionSource::kFileIdDiz;
constexpr DescriptionSource kSdi = DescriptionSource::kDescSdi;
constexpr DescriptionSource kDescript = DescriptionSource::kDescriptIon;
// No word of the setting selects this one: an entry carries it when no source gave a text.
constexpr DescriptionSource kFixed = DescriptionSource::kBatchText;

TEST(DescriptionSetting, AListOfSourcesInTheirOrder) {
  // The message repeats the whole value, not just the word that was not known. This ending is the
  // one for runs that are not manual.
  const std::string unknown =
      " is not a known setting (a list of diz, sdi and descript); the fixed description is used";
  // Runs of separators count as one, so "diz,,  ,sdi" gives two sources. A semicolon is no
  // separator, which makes "diz;sdi" a single unknown word. One unknown word drops the whole list:
  // "diz, file_id" leaves no source at all, not kDiz alone.
  struct Case {
    std::optional<std::string> value;
    Sources sources;
    std::vector<std::string> reported;
  } cases[] = {
      {std::nullopt, {}, {}},
      {"", {}, {}},
      {" , ", {}, {}},
      {"diz", {kDiz}, {}},
      {"DIZ", {kDiz}, {}},
      {"Diz", {kDiz}, {}},
      {" diz", {kDiz}, {}},
      {"sdi", {kSdi}, {}},
      {"descript", {kDescript}, {}},
      {"diz, sdi, descript", {kDiz, kSdi, kDescript}, {}},
      {"descript diz", {kDescript, kDiz}, {}},
      {"sdi,diz", {kSdi, kDiz}, {}},
      {"diz,,  ,sdi", {kDiz, kSdi}, {}},
      {"diz, diz", {kDiz}, {}},
      {"yes", {}, {"QUORVELL_DESCRIPTIONS=yes" + unknown}},
      {"diz, file_id", {}, {"QUORVELL_DESCRIPTIONS=diz, file_id" + unknown}},
      {"diz;sdi", {}, {"QUORVELL_DESCRIPTIONS=diz;sdi" + unknown}},
  };
  for (const Case& c : cases) {
    FakeRun fake;
    if (c.value) fake.environment.Set(kDescriptionsSetting, *c.value);
    // A list left from before, which the setting could not produce since repeats are dropped. It
    // must be gone after the call even when the setting is unset or refused.
    fake.state.description_sources = {kSdi, kSdi};
    ReadDescriptionSetting(fake.state);
    EXPECT_EQ(fake.state.description_sources, c.sources) << c.value.value_or("(unset)");
    EXPECT_EQ(fake.diagnostics.lines, c.reported) << c.value.value_or("(unset)");
  }
}

TEST(DescriptionSetting, TheRunsTimeForArchivesWhenAnArchiveIsASource) {
  // Starts with the closing quote, because the message puts the refused value in quotes; that
  // makes the blank in " 5" visible.
  const std::string bad =
      "\" is not a whole number of seconds from 1 to 1000000; archive reading gets 60 seconds a run";
  // Both ends of the range are tried: 1000000 is accepted, while 1000001 has an allowed length of
  // seven digits and fails on its value. An empty value counts as unset and gives 60 without a
  // report. Only digits are taken, so the leading blank in " 5" is enough to refuse it.
  struct Case {
    const char* sources;
    std::optional<std::string> seconds;
    // The times handed to the archive reader, in order; empty means that no time was set.
    std::vector<std::chrono::milliseconds> set;
    std::vector<std::string> reported;
  } cases[] = {
      {"diz", std::nullopt, {std::chrono::seconds(60)}, {}},
      {"sdi", "", {std::chrono::seconds(60)}, {}},
      {"descript, sdi", "5", {std::chrono::seconds(5)}, {}},
      {"diz", "1000000", {std::chrono::seconds(1000000)}, {}},
      {"diz", "0", {std::chrono::seconds(60)}, {"QUORVELL_ARCHIVE_SECONDS=\"0" + bad}},
      {"diz", "1000001", {std::chrono::seconds(60)}, {"QUORVELL_ARCHIVE_SECONDS=\"1000001" + bad}},
      {"diz", "ten", {std::chrono::seconds(60)}, {"QUORVELL_ARCHIVE_SECONDS=\"ten" + bad}},
      {"diz", " 5", {std::chrono::seconds(60)}, {"QUORVELL_ARCHIVE_SECONDS=\" 5" + bad}},
      // Without an archive to read, the setting is not read at all.
      {"descript", "ten", {}, {}},
  };
  for (const Case& c : cases) {
    FakeRun fake;
    fake.environment.Set(kDescriptionsSetting, c.sources);
    if (c.seconds) fake.environment.Set(kArchiveSecondsSetting, *c.seconds);
    ReadDescriptionSetting(fake.state);
    EXPECT_EQ(fake.archives.run_times, c.set) << c.sources << " " << c.seconds.value_or("(unset)");
    EXPECT_EQ(fake.diagnostics.lines, c.reported) << c.seconds.value_or("(unset)");
  }
}

TEST(DescriptionSetting, IsReadForBatchRunsAndForTabInManualOnes) {
  for (const char* tail : {"/B", "/M", "/H"}) {
    FakeRun fake;
    // An unknown word leaves one diagnostic for each reading of the setting, so counting them
    // shows whether a run read it, and that it did so only once.
    fake.environment.Set(kDescriptionsSetting, "nonsense");
    fake.Run(tail);
    // Only lines starting with the setting's name are counted, as a whole run may report other
    // things too. The manual message ends differently from the batch one but starts the same.
    auto about_setting = std::count_if(
        fake.diagnostics.lines.begin(), fake.diagnostics.lines.end(),
        [](const std::string& line) { return line.starts_with(kDescriptionsSetting); });
    // A help run does not read the setting, so it has nothing to complain of.
    EXPECT_EQ(about_setting, std::string(tail) == "/H" ? 0 : 1) << tail;
  }
}

// Nine characters of name and four blanks make up the 13 of a key.
constexpr char kKey[] = "CHESS.ZIP    ";
constexpr char kFixedLine[] = "CHESS.ZIP    No description given at upload";

// One new file with what its folder holds, and the entry and diagnostics expected for it.
struct BatchCase {
  const char* what;
  Sources sources;
  std::optional<std::string> file;  // bytes of C:\FILES\CHESS.ZIP, none when missing
  std::optional<std::string> descript_ion;  // C:\FILES\DESCRIPT.ION
  Lines lines;
  DescriptionSource source;
  std::vector<std::string> reported;
};

// Sets the sources directly, so the reading of the setting plays no part in these cases.
void ExpectEntry(const BatchCase& c) {
  FakeRun fake;
  fake.state.description_sources = c.sources;
  // In lower case, while the fake files are stored under upper-case names: they are found only
  // because the path is put in upper case, and the diagnostics show it that way too.
  fake.state.area_path = "c:\\files";
  // A file left out here cannot be opened, which is reported as "cannot be read". A DESCRIPT.ION
  // left out is passed over silently.
  if (c.file) fake.files.files["C:\\FILES\\CHESS.ZIP"] = *c.file;
  if (c.descript_ion) fake.files.files["C:\\FILES\\DESCRIPT.ION"] = *c.descript_ion;
  BatchEntry entry = BatchEntryFor(fake.state, kKey);
  EXPECT_EQ(entry.lines, c.lines) << c.what;
  EXPECT_EQ(entry.source, c.source) << c.what;
  EXPECT_EQ(fake.diagnostics.lines, c.reported) << c.what;
}

TEST(BatchEntryFor, TheDizLinesOrTheFixedTextWithTheReason) {
  // In the first case the escape sequences vanish, and the second line is set under the first: 13
  // blanks for the key plus the line's own two make 15. An archive without a DIZ, or with a blank
  // one, falls back silently; one that could not be read says why.
  BatchCase cases[] = {
      {"a DIZ of two lines", {kDiz},
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "\x1b[1mChess\x1b[0m\r\n  for two\r\n"}}),
       std::nullopt, {"CHESS.ZIP    Chess", "               for two"}, kDiz, {}},
      {"no DIZ", {kDiz}, MakeArchive(ArchiveFormat::kZip, {{"CHESS.EXE", "MZ"}}), std::nullopt,
       {kFixedLine}, kFixed, {}},
      {"a DIZ with nothing to show", {kDiz},
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", " \r\n"}}), std::nullopt, {kFixedLine},
       kFixed, {}},
      {"not an archive", {kDiz}, "Just text\r\n", std::nullopt, {kFixedLine}, kFixed,
       {"C:\\FILES\\CHESS.ZIP is not an archive; the fixed description is used"}},
      {"cannot be opened", {kDiz}, std::nullopt, std::nullopt, {kFixedLine}, kFixed,
       {"C:\\FILES\\CHESS.ZIP cannot be read; the fixed description is used"}},
  };
  for (const BatchCase& c : cases) ExpectEntry(c);
}

// The first source that gives a text wins.
TEST(BatchEntryFor, TriesTheSourcesInTheirOrder) {
  const std::string both = MakeArchive(ArchiveFormat::kZip,
                                       {{"FILE_ID.DIZ", "From the DIZ"}, {"DESC.SDI", "From the SDI"}});
  // The member name is in lower case and the archive is of another format, yet the source still
  // finds it.
  const std::string sdi_only = MakeArchive(ArchiveFormat::kTarGz, {{"desc.sdi", "From the SDI"}});
  const std::string neither = MakeArchive(ArchiveFormat::kZip, {{"README", "x"}});
  // The DIZ is there but holds only blank lines, so it gives no description and the next source is
  // tried.
  const std::string empty_diz =
      MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "\r\n  \r\n"}, {"DESC.SDI", "From the SDI"}});
  const std::string descript = "chess.zip From DESCRIPT.ION\r\n";
  // A reason from the archive is held until the outcome is known, so one line tells both. "Just
  // text" fails as an archive, DESCRIPT.ION then gives the text, and the line names it as used. A
  // member over its bound works alike: 100000 bytes exceed 64 KB (65536), so the DIZ is given up
  // and the SDI is taken. If no source is left, the line ends with the fixed description instead.
  BatchCase cases[] = {
      {"diz first", {kDiz, kSdi}, both, std::nullopt, {"CHESS.ZIP    From the DIZ"}, kDiz, {}},
      {"sdi first", {kSdi, kDiz}, both, std::nullopt, {"CHESS.ZIP    From the SDI"}, kSdi, {}},
      {"no DIZ: the SDI", {kDiz, kSdi}, sdi_only, std::nullopt, {"CHESS.ZIP    From the SDI"}, kSdi,
       {}},
      {"an empty DIZ gives no text", {kDiz, kSdi}, empty_diz, std::nullopt,
       {"CHESS.ZIP    From the SDI"}, kSdi, {}},
      {"sdi alone, no SDI", {kSdi}, neither, std::nullopt, {kFixedLine}, kFixed, {}},
      {"descript first", {kDescript, kDiz}, both, descript, {"CHESS.ZIP    From DESCRIPT.ION"},
       kDescript, {}},
      {"descript after the archive", {kDiz, kDescript}, both, descript,
       {"CHESS.ZIP    From the DIZ"}, kDiz, {}},
      {"descript when the archive has none", {kDiz, kSdi, kDescript}, neither, descript,
       {"CHESS.ZIP    From DESCRIPT.ION"}, kDescript, {}},
      {"descript naming another file", {kDescript}, neither, "GO.ZIP Go\r\n", {kFixedLine}, kFixed,
       {}},
      {"no DESCRIPT.ION", {kDescript, kDiz}, both, std::nullopt, {"CHESS.ZIP    From the DIZ"},
       kDiz, {}},
      // The archive's fault is told, with what the file got instead.
      {"a damaged archive, then DESCRIPT.ION", {kDiz, kDescript}, "Just text", descript,
       {"CHESS.ZIP    From DESCRIPT.ION"}, kDescript,
       {"C:\\FILES\\CHESS.ZIP is not an archive; the description from DESCRIPT.ION is used"}},
      {"a DIZ too large, then the SDI", {kDiz, kSdi},
       MakeArchive(ArchiveFormat::kZip,
                   {{"FILE_ID.DIZ", std::string(100000, 'x')}, {"DESC.SDI", "From the SDI"}}),
       std::nullopt, {"CHESS.ZIP    From the SDI"}, kSdi,
       {"C:\\FILES\\CHESS.ZIP has a FILE_ID.DIZ larger than 64 KB; the description from DESC.SDI "
        "is used"}},
      {"an SDI too large, no other", {kSdi},
       MakeArchive(ArchiveFormat::kZip, {{"DESC.SDI", std::string(100000, 'x')}}), std::nullopt,
       {kFixedLine}, kFixed,
       {"C:\\FILES\\CHESS.ZIP has a DESC.SDI larger than 64 KB; the fixed description is used"}},
  };
  for (const BatchCase& c : cases) ExpectEntry(c);
}

// One reading settles what it can: it stops where the first name asked is
// found, and a later name is asked again only when it is wanted.
TEST(BatchEntryFor, ReadsTheArchiveNoMoreThanItMust) {
  using Names = std::vector<std::vector<std::string>>;
  // A reading asks for the wanted file and the archive sources after it. With a blank DIZ stored
  // before the SDI, it stops at the DIZ without having seen the SDI, so a second reading asks for
  // DESC.SDI alone. Stored the other way round, the SDI was already met and kept, and one reading
  // is enough. When neither is found, the archive was read to its end and both are settled.
  struct Case {
    const char* what;
    Sources sources;
    std::vector<testing::ArchiveEntry> entries;
    // One inner list for each reading of the archive, with the names in the order asked.
    Names asked;
  } cases[] = {
      {"the DIZ found first", {kDiz, kSdi}, {{"FILE_ID.DIZ", "Chess"}, {"DESC.SDI", "Chess"}},
       {{"FILE_ID.DIZ", "DESC.SDI"}}},
      {"neither: read to the end once", {kDiz, kSdi}, {{"README", "x"}},
       {{"FILE_ID.DIZ", "DESC.SDI"}}},
      {"the SDI seen before the DIZ", {kDiz, kSdi}, {{"DESC.SDI", "Chess"}, {"FILE_ID.DIZ", " "}},
       {{"FILE_ID.DIZ", "DESC.SDI"}}},
      {"an empty DIZ before the SDI", {kDiz, kSdi}, {{"FILE_ID.DIZ", " "}, {"DESC.SDI", "Chess"}},
       {{"FILE_ID.DIZ", "DESC.SDI"}, {"DESC.SDI"}}},
      {"DESCRIPT.ION between them gives the text", {kDiz, kDescript, kSdi},
       {{"FILE_ID.DIZ", " "}, {"DESC.SDI", "Chess"}}, {{"FILE_ID.DIZ", "DESC.SDI"}}},
      {"DESCRIPT.ION first, giving the text", {kDescript, kDiz}, {{"FILE_ID.DIZ", "Chess"}}, {}},
  };
  for (const Case& c : cases) {
    FakeRun fake;
    fake.state.description_sources = c.sources;
    fake.state.area_path = "C:\\FILES";
    fake.files.files["C:\\FILES\\CHESS.ZIP"] = MakeArchive(ArchiveFormat::kZip, c.entries);
    // Present in every case, but it matters only where kDescript is among the sources.
    fake.files.files["C:\\FILES\\DESCRIPT.ION"] = "CHESS.ZIP Chess\r\n";
    // The entry itself is not checked here; only the requests it caused are.
    BatchEntryFor(fake.state, kKey);
    Names asked;
    for (const ArchiveRequest& request : fake.archives.requests) asked.push_back(request.names);
    EXPECT_EQ(asked, c.asked) << c.what;
  }
}

TEST(BatchEntryFor, FromDescriptIonReadOncePerArea) {
  FakeRun fake;
  fake.state.description_sources = {kDescript};
  fake.state.area_path = "C:\\FILES";
  // Each line tries one rule of the format. A quoted long name matches no key, and a quoted
  // "GO.ZIP" matches like a plain one. The text ends at the \x04 byte, so " manager data" does not
  // reach the entry. "readme." with its dot serves the key "README.", and of the two lines for
  // CHESS.ZIP the first holds.
  fake.files.files["C:\\FILES\\DESCRIPT.ION"] =
      "\"chess game.zip\" A long name, no DOS name\n"
      "chess.zip Chess for two\x04\xc2 manager data\r\n"
      "\"GO.ZIP\" Go, quoted\r\n"
      "readme. Read me first\r\n"
      "Chess.Zip A second line for CHESS.ZIP\r\n";
  EXPECT_EQ(BatchEntryFor(fake.state, kKey).lines, Lines{"CHESS.ZIP    Chess for two"});
  EXPECT_EQ(BatchEntryFor(fake.state, "GO.ZIP       ").lines, Lines{"GO.ZIP       Go, quoted"});
  EXPECT_EQ(BatchEntryFor(fake.state, "README.      ").lines, Lines{"README.      Read me first"});
  EXPECT_EQ(BatchEntryFor(fake.state, "NONE.ZIP     ").source, kFixed);
  // Four files were looked up, one of them in vain, with a single opening.
  EXPECT_EQ(std::count(fake.files.opened_for_reading.begin(), fake.files.opened_for_reading.end(),
                       "C:\\FILES\\DESCRIPT.ION"),
            1);
  // The next area reads its own.
  fake.state.area_index = 1;
  // The kept DESCRIPT.ION belongs to an area index, so the index must change along with the path.
  // With the path alone changed, the old area's text would still be used.
  fake.state.area_path = "C:\\OTHER";
  fake.files.files["C:\\OTHER\\DESCRIPT.ION"] = "CHESS.ZIP Chess elsewhere\n";
  EXPECT_EQ(BatchEntryFor(fake.state, kKey).lines, Lines{"CHESS.ZIP    Chess elsewhere"});
  // A file that DESCRIPT.ION does not name is no fault and leaves no diagnostic.
  EXPECT_TRUE(fake.diagnostics.lines.empty());
}

TEST(BatchEntryFor, ADescriptIonThatCannotBeReadIsToldOnce) {
  FakeRun fake;
  fake.state.description_sources = {kDescript};
  fake.state.area_path = "C:\\FILES";
  // This error is reported, unlike a missing file, which is silent. An empty list is then kept for
  // the area, so the second lookup neither opens the file again nor repeats the line.
  fake.files.open_errors["C:\\FILES\\DESCRIPT.ION"] = kPathFileAccessError;
  EXPECT_EQ(BatchEntryFor(fake.state, kKey).source, kFixed);
  EXPECT_EQ(BatchEntryFor(fake.state, "GO.ZIP       ").source, kFixed);
  EXPECT_EQ(fake.diagnostics.lines,
            std::vector<std::string>{
                "C:\\FILES\\DESCRIPT.ION cannot be read (error 75); its descriptions are not used"});
}

TEST(BatchEntryFor, AHugeDescriptIonIsReadToItsBound) {
  FakeRun fake;
  fake.state.description_sources = {kDescript};
  fake.state.area_path = "C:\\FILES";
  // Each line is 102 bytes: 10 for the name and blank, 90 of text and 2 for the line end.
  std::string line = "CHESS.ZIP " + std::string(90, 'c') + "\r\n";
  std::string huge;
  while (huge.size() <= 9u << 20) huge += line;
  // The filler passes 9 MB, so FIRST.ZIP lies well inside the 8 MB that are used and LAST.ZIP well
  // beyond them.
  fake.files.files["C:\\FILES\\DESCRIPT.ION"] = "FIRST.ZIP First\r\n" + huge + "LAST.ZIP Last\r\n";
  EXPECT_EQ(BatchEntryFor(fake.state, "FIRST.ZIP    ").lines, Lines{"FIRST.ZIP    First"});
  // Past the bound, a file is treated as if DESCRIPT.ION did not name it. The shortened list is
  // kept for the area, so this second lookup adds no second report.
  EXPECT_EQ(BatchEntryFor(fake.state, "LAST.ZIP     ").source, kFixed);
  EXPECT_EQ(fake.diagnostics.lines,
            std::vector<std::string>{"C:\\FILES\\DESCRIPT.ION is larger than 8 MB; only the "
                                     "descriptions in its first 8 MB are used"});
}

// Past the run's time for archives, one line says so, for the file where it
// ran out; the files after it pass to their other sources silently.
TEST(BatchEntryFor, TheRunsTimeForArchivesUsedUpIsToldOnce) {
  FakeRun fake;
  fake.state.description_sources = {kDiz, kDescript};
  // Set by hand because no setting is read here; the message takes its number of seconds from it.
  fake.state.archive_time = std::chrono::seconds(60);
  fake.state.area_path = "C:\\FILES";
  // Each look at an archive ends with this outcome, so the reason given is the time and not that
  // the one-byte files are no archives.
  fake.archives.stopped_with = ArchiveOutcome::kRunTimeUsedUp;
  fake.files.files["C:\\FILES\\CHESS.ZIP"] = "x";
  fake.files.files["C:\\FILES\\GO.ZIP"] = "x";
  fake.files.files["C:\\FILES\\DESCRIPT.ION"] = "GO.ZIP Go\r\n";
  // DESCRIPT.ION has no line for CHESS.ZIP, so the report ends with the fixed description.
  EXPECT_EQ(BatchEntryFor(fake.state, kKey).source, kFixed);
  // The archive is refused again, but the run has already noted that this was told, so GO.ZIP goes
  // on to DESCRIPT.ION without a word.
  EXPECT_EQ(BatchEntryFor(fake.state, "GO.ZIP       ").source, kDescript);
  EXPECT_EQ(fake.diagnostics.lines,
            std::vector<std::string>{
                "C:\\FILES\\CHESS.ZIP and the archives after it go unread: this run's 60 seconds "
                "for reading archives (QUORVELL_ARCHIVE_SECONDS) are used up; the fixed "
                "description is used"});
  // The line names QUORVELL_ARCHIVE_SECONDS in its middle but starts with the file's path, so it
  // still counts as one about a file.
  EXPECT_TRUE(IsDescriptionDiagnostic(fake.diagnostics.lines[0]));
}

TEST(SourcedEntryForPrompt, TheFirstSourceThatGivesATextAsABatchRunWritesIt) {
  const std::string kDiz2 = MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "Chess\r\n  for two"}});
  const std::string kSdiOnly = MakeArchive(ArchiveFormat::kZip, {{"DESC.SDI", "Chess, the SDI"}});
  // With the setting unset or empty, all three sources are asked in their fixed order. A setting
  // that names some limits Tab to those: "sdi" alone finds nothing in an archive that holds only a
  // DIZ, and reports nothing either.
  struct Case {
    const char* what;
    std::optional<std::string> setting;
    std::optional<std::string> file;
    std::optional<std::string> descript_ion;
    std::optional<Lines> lines;
    // Compared only where an entry is expected; kFixed just fills the place in the other cases.
    DescriptionSource source;
    std::vector<std::string> reported;
  } cases[] = {
      {"unset: FILE_ID.DIZ first", std::nullopt, kDiz2, "CHESS.ZIP From the folder\r\n",
       Lines{"CHESS.ZIP    Chess", "               for two"}, kDiz, {}},
      {"unset: DESC.SDI next", std::nullopt, kSdiOnly, std::nullopt,
       Lines{"CHESS.ZIP    Chess, the SDI"}, kSdi, {}},
      {"unset: DESCRIPT.ION last", std::nullopt, MakeArchive(ArchiveFormat::kZip, {{"A.EXE", "MZ"}}),
       "CHESS.ZIP From the folder\r\n", Lines{"CHESS.ZIP    From the folder"}, kDescript, {}},
      {"the setting's sources only", "sdi", kDiz2, std::nullopt, std::nullopt, kFixed, {}},
      {"the setting's order", "descript, diz", kDiz2, "CHESS.ZIP From the folder\r\n",
       Lines{"CHESS.ZIP    From the folder"}, kDescript, {}},
      {"an empty setting is no setting", "", kSdiOnly, std::nullopt,
       Lines{"CHESS.ZIP    Chess, the SDI"}, kSdi, {}},
      {"none gives one, an archive could not be read", std::nullopt, "Just text\r\n", std::nullopt,
       std::nullopt, kFixed,
       {"C:\\FILES\\CHESS.ZIP is not an archive; Tab has no description to give"}},
  };
  for (const Case& c : cases) {
    FakeRun fake;
    if (c.setting) fake.environment.Set(kDescriptionsSetting, *c.setting);
    fake.state.area_path = "C:\\FILES";
    if (c.file) fake.files.files["C:\\FILES\\CHESS.ZIP"] = *c.file;
    if (c.descript_ion) fake.files.files["C:\\FILES\\DESCRIPT.ION"] = *c.descript_ion;
    // Must come before the lookup, which goes by the tab_sources filled in here.
    ReadTabSetting(fake.state);
    std::optional<BatchEntry> entry = SourcedEntryForPrompt(fake.state, kKey);
    // Stops the test on a mismatch, as the lines below read *c.lines, which must hold a value
    // whenever there is an entry.
    ASSERT_EQ(entry.has_value(), c.lines.has_value()) << c.what;
    EXPECT_EQ(fake.diagnostics.lines, c.reported) << c.what;
    if (!entry) continue;
    EXPECT_EQ(entry->lines, *c.lines) << c.what;
    EXPECT_EQ(entry->source, c.source) << c.what;
    // What a batch run with those sources writes, byte for byte.
    FakeRun batch;
    batch.state.area_path = "C:\\FILES";
    batch.files.files = fake.files.files;
    // The sources are copied over from Tab's list. With the setting unset, a batch run has no
    // sources and would write the fixed text, so the two could not be compared.
    batch.state.description_sources = fake.state.tab_sources;
    EXPECT_EQ(BatchEntryFor(batch.state, kKey).lines, entry->lines) << c.what;
  }
}

// Without QUORVELL_DESCRIPTIONS, the shared reading of the setting returns before it gets to the
// archive time, so ReadTabSetting has to set the time itself.
TEST(SourcedEntryForPrompt, TheRunsTimeForArchivesIsSetForTab) {
  FakeRun fake;
  fake.environment.Set(kArchiveSecondsSetting, "5");
  ReadTabSetting(fake.state);
  // Exactly one time is expected, so setting it twice would fail as well.
  EXPECT_EQ(fake.archives.run_times, std::vector<std::chrono::milliseconds>{std::chrono::seconds(5)});
  EXPECT_EQ(fake.state.tab_sources, (Sources{kDiz, kSdi, kDescript}));
  // Tab's default sources stay out of the run's own list, which also decides whether DESCRIPT.ION
  // is kept from being added as a new file.
  EXPECT_TRUE(fake.state.description_sources.empty());
}

TEST(BatchEntryFor, OffOpensNothing) {
  FakeRun fake;
  fake.state.area_path = "C:\\FILES";
  // The archive does hold a DIZ, so a lookup made in spite of the empty source list would show in
  // the entry.
  fake.files.files["C:\\FILES\\CHESS.ZIP"] =
      MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", "Chess"}});
  BatchEntry entry = BatchEntryFor(fake.state, kKey);
  EXPECT_EQ(entry.lines, Lines{kFixedLine});
  EXPECT_TRUE(fake.files.opened_for_reading.empty());
}

// The dot belongs to the key alone: the file is looked for as README, while the line written keeps
// "README." and its blanks.
TEST(BatchEntryFor, AKeyWithoutExtensionNamesTheFileWithoutItsDot) {
  FakeRun fake;
  fake.state.description_sources = {kDiz};
  fake.state.area_path = "C:\\FILES";
  fake.files.files["C:\\FILES\\README"] =
      MakeArchive(ArchiveFormat::kTar, {{"FILE_ID.DIZ", "Read me"}});
  EXPECT_EQ(BatchEntryFor(fake.state, "README.      ").lines, Lines{"README.      Read me"});
}

TEST(IsDescriptionDiagnostic, TellsTheArchivesLinesFromTheSettings) {
  EXPECT_TRUE(IsDescriptionDiagnostic("C:\\A.ZIP is damaged; the fixed description is used"));
  EXPECT_TRUE(IsDescriptionDiagnostic(
      "C:\\A.ZIP is damaged; the description from DESCRIPT.ION is used"));
  // This line ends just like one about a file, so the ending cannot tell them apart; the setting's
  // name at the start does.
  EXPECT_FALSE(IsDescriptionDiagnostic(
      "QUORVELL_DESCRIPTIONS=x is not a known setting (a list of diz, sdi and descript); the fixed "
      "description is used"));
  EXPECT_TRUE(IsDescriptionDiagnostic("C:\\FILES\\DESCRIPT.ION cannot be read (error 75); its "
                                      "descriptions are not used"));
  EXPECT_TRUE(IsDescriptionDiagnostic("C:\\FILES\\DESCRIPT.ION is larger than 8 MB; only the "
                                      "descriptions in its first 8 MB are used"));
  EXPECT_FALSE(IsDescriptionDiagnostic(
      "QUORVELL_ARCHIVE_SECONDS=\"x\" is not a whole number of seconds from 1 to 1000000; archive "
      "reading gets 60 seconds a run"));
}

// The whole padded key is compared, so "DESCRIPT.IO  " does not match. FILE_ID.DIZ gets no such
// treatment even with kDiz among the sources: lying loose in the area, it is a file like any
// other.
TEST(IsDescriptionFileOfArea, OnlyWithDescriptAmongTheSources) {
  FakeRun fake;
  EXPECT_FALSE(IsDescriptionFileOfArea(fake.state, "DESCRIPT.ION "));
  fake.state.description_sources = {kDiz, kSdi};
  EXPECT_FALSE(IsDescriptionFileOfArea(fake.state, "DESCRIPT.ION "));
  fake.state.description_sources = {kDiz, kDescript};
  EXPECT_TRUE(IsDescriptionFileOfArea(fake.state, "DESCRIPT.ION "));
  EXPECT_FALSE(IsDescriptionFileOfArea(fake.state, "DESCRIPT.IO  "));
  EXPECT_FALSE(IsDescriptionFileOfArea(fake.state, "FILE_ID.DIZ  "));
}

}  // namespace
}  // namespace quorvell
