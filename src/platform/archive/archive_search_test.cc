/*
 * Runs SearchArchive over archives that are built for the purpose, nearly always in memory, and
 * compares what comes back with what was packed. The usual path is MakeArchive to bytes, bytes to
 * an InputFile, and the answer cut down by Search to its one member. Tests that ask for two names,
 * and the one whose file fails, call SearchArchive directly, since they need the whole answer or a
 * file of their own. Two things are judged apart throughout: how the reading ended, and what
 * became of the member asked for. No test leaves state for another, so they can run in any order.
 */
#include "platform/archive/archive_search.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/failure.h"
#include "platform/text_reader.h"
#include "support/archives.h"
#include "support/board.h"

namespace quorvell {
namespace {

using testing::ArchiveEntry;
using testing::ArchiveFormat;
using testing::FormatName;
using testing::MakeArchive;

// The CR LF line ends are there to be compared too: the text must come back byte for byte.
constexpr char kDiz[] = "Chess for two\r\nby A. Player\r\n";
constexpr char kSdi[] = "Chess, the SDI way\r\n";

// FILE_ID.DIZ alone, as the setting diz asks.
struct DizFound {
  // Tells of the reading as a whole, where `state` tells of the member alone: a DIZ that is too
  // large gives kRead here and kTooLarge there.
  ArchiveOutcome outcome;
  MemberState state;
  std::string text;
};

DizFound Search(std::string bytes, const ArchiveBounds& bounds = {}) {
  auto file = InputFileOf(std::move(bytes));
  ArchiveAnswer answer = SearchArchive(*file, {{"FILE_ID.DIZ"}, bounds});
  EXPECT_EQ(answer.members.size(), 1u);
  return {answer.outcome, answer.members.at(0).state, answer.members.at(0).text};
}

// The seed is fixed, so each run gets the same bytes, and a failure can be repeated. Random bytes
// hardly compress, which lets the tests count on a packed member staying about as long as its
// data.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Fewer than SupportUploadFormats turns on: cab, lha and rar, for instance, are not among them.
constexpr ArchiveFormat kReadFormats[] = {
    ArchiveFormat::kZip,    ArchiveFormat::kZipStored, ArchiveFormat::kSevenZip,
    ArchiveFormat::kTar,    ArchiveFormat::kTarGz,     ArchiveFormat::kTarBz2,
    ArchiveFormat::kTarXz,  ArchiveFormat::kTarZstd,   ArchiveFormat::kTarLzip,
    ArchiveFormat::kTarLzma};

TEST(SearchArchive, TakesTheFirstTopLevelDizInAnyCase) {
  constexpr MemberState kFound = MemberState::kFound, kNotSeen = MemberState::kNotSeen;
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    MemberState state;
    std::string text;
  } cases[] = {
      {"upper case", {{"CHESS.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}, kFound, kDiz},
      {"lower case", {{"file_id.diz", kDiz}, {"CHESS.EXE", "MZ"}}, kFound, kDiz},
      {"mixed case", {{"File_Id.Diz", kDiz}}, kFound, kDiz},
      {"the first of two", {{"FILE_ID.DIZ", "first"}, {"file_id.diz", "second"}}, kFound, "first"},
      {"in a subfolder only", {{"DOCS/", "", true}, {"DOCS/FILE_ID.DIZ", kDiz}}, kNotSeen, ""},
      {"a folder of that name",
       {{"FILE_ID.DIZ/", "", true}, {"FILE_ID.DIZ/README", "x"}},
       kNotSeen,
       ""},
      {"near names",
       {{"FILE_ID.DIZ.BAK", "x"}, {"XFILE_ID.DIZ", "x"}, {"FILE_ID", "x"}},
       kNotSeen,
       ""},
      {"empty", {{"FILE_ID.DIZ", ""}}, kFound, ""},
      {"an archive without entries", {}, kNotSeen, ""},
  };
  // Every case runs in every format, so a new case must be one that all ten can hold.
  for (ArchiveFormat format : kReadFormats) {
    for (const Case& c : cases) {
      DizFound found = Search(MakeArchive(format, c.entries));
      // A name that is not there is no failure: reading to the end of the entries leaves the
      // outcome at kRead, and only the state says that nothing was found.
      EXPECT_EQ(found.outcome, ArchiveOutcome::kRead) << FormatName(format) << ", " << c.what;
      EXPECT_EQ(found.state, c.state) << FormatName(format) << ", " << c.what;
      EXPECT_EQ(found.text, c.text) << FormatName(format) << ", " << c.what;
    }
  }
}

// AskedName drops the leading "./" before it compares, so "./FILE_ID.DIZ" matches as
// "FILE_ID.DIZ", while a real folder such as "DOCS/" stays in the name and prevents a match.
TEST(SearchArchive, DotSlashIsTheTopLevel) {
  DizFound found = Search(MakeArchive(ArchiveFormat::kTar, {{"./FILE_ID.DIZ", kDiz}}));
  EXPECT_EQ(found.state, MemberState::kFound);
  EXPECT_EQ(found.text, kDiz);
}

// Both names asked, the first wanted most: the reading stops when the first
// is found, so a second name after it stays unseen.
TEST(SearchArchive, ReadsOnForTheFirstNameAndStopsThere) {
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    // In the order of the request's names, not of the archive's entries; an empty {} stands for a
    // member not seen.
    std::vector<MemberFound> members;  // DESC.SDI, then FILE_ID.DIZ
  } cases[] = {
      {"both, the second name first",
       {{"FILE_ID.DIZ", kDiz}, {"DESC.SDI", kSdi}},
       {{MemberState::kFound, kSdi}, {MemberState::kFound, kDiz}}},
      {"both, the first name first",
       {{"desc.sdi", kSdi}, {"FILE_ID.DIZ", kDiz}},
       {{MemberState::kFound, kSdi}, {}}},
      {"the first name only", {{"DESC.SDI", kSdi}}, {{MemberState::kFound, kSdi}, {}}},
      {"the second name only", {{"FILE_ID.DIZ", kDiz}}, {{}, {MemberState::kFound, kDiz}}},
      {"neither", {{"README", "x"}}, {{}, {}}},
  };
  for (ArchiveFormat format : {ArchiveFormat::kZip, ArchiveFormat::kTarGz, ArchiveFormat::kSevenZip}) {
    for (const Case& c : cases) {
      auto file = InputFileOf(MakeArchive(format, c.entries));
      ArchiveAnswer answer = SearchArchive(*file, {{"DESC.SDI", "FILE_ID.DIZ"}, {}});
      // Comparing whole answers also checks that a member left unseen carries no text.
      EXPECT_EQ(answer, (ArchiveAnswer{ArchiveOutcome::kRead, c.members}))
          << FormatName(format) << ", " << c.what;
    }
  }
}

TEST(SearchArchive, WhatGivesNoDescription) {
  // 5000 random bytes keep the zip well over 400 bytes long, so the cut at 400 below falls inside
  // the member's data.
  std::string zip = MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", RandomBytes(5000)}});
  std::string corrupted = zip;
  // Starts past the zip local header's 30 fixed bytes and the 11 of the name, so the entry can
  // still be recognised. XOR with a value other than zero changes each of the 140 bytes.
  for (std::size_t i = 60; i < 200; ++i) corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5a);
  // One letter repeated packs into very little, so the zip case shows that the bound is on the
  // unpacked text and not on the size in the archive.
  std::string big_diz(1 << 20, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    ArchiveOutcome outcome;
    // Left out by the cases whose reading fails: SearchArchive resets the member it was reading
    // when that happens, so it comes back as not seen.
    MemberState state = MemberState::kNotSeen;
  } cases[] = {
      {"a text file", "This is not an archive, whatever its name says.\r\n",
       ArchiveOutcome::kNotAnArchive},
      {"an empty file", "", ArchiveOutcome::kNotAnArchive},
      {"random bytes", RandomBytes(100000), ArchiveOutcome::kNotAnArchive},
      {"cut short inside the DIZ", zip.substr(0, 400), ArchiveOutcome::kDamaged},
      {"its data changed", corrupted, ArchiveOutcome::kDamaged},
      {"encrypted",
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", kDiz}, {"CHESS.EXE", "MZ"}}, "secret"),
       ArchiveOutcome::kRead, MemberState::kEncrypted},
      {"a 1 MB DIZ in a zip", MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", big_diz}}),
       ArchiveOutcome::kRead, MemberState::kTooLarge},
      {"a 1 MB DIZ in a tar", MakeArchive(ArchiveFormat::kTar, {{"FILE_ID.DIZ", big_diz}}),
       ArchiveOutcome::kRead, MemberState::kTooLarge},
      {"a DIZ one byte too large",
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", std::string(64 * 1024 + 1, 'x')}}),
       ArchiveOutcome::kRead, MemberState::kTooLarge},
  };
  for (const Case& c : cases) {
    DizFound found = Search(c.bytes);
    EXPECT_EQ(found.outcome, c.outcome) << c.what << ": " << OutcomeText(found.outcome, {});
    EXPECT_EQ(found.state, c.state) << c.what;
    // Holds even where part of the member was read before the failure or the bound, because
    // ReadMember gathers the text in a local string and hands it over only when complete.
    EXPECT_EQ(found.text, "") << c.what;
  }
  // The largest that is taken.
  std::string largest(64 * 1024, 'x');
  // ReadMember refuses only what exceeds the bound, so 65536 bytes are taken where the case above,
  // with 65537, is not.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", largest}})).text, largest);
}

// A compressed file cut short fails in its decoder before any format is
// seen: it is damaged, as a zip cut short is, not "not an archive".
TEST(SearchArchive, ACompressedArchiveCutShortIsDamaged) {
  // The random member comes first and keeps each packed archive far longer than 3000 bytes, so
  // both cuts below lose the DIZ and most of the data before it.
  std::vector<ArchiveEntry> entries = {{"DATA.BIN", RandomBytes(200000)}, {"FILE_ID.DIZ", kDiz}};
  for (ArchiveFormat format : {ArchiveFormat::kTarGz, ArchiveFormat::kTarBz2, ArchiveFormat::kTarXz,
                               ArchiveFormat::kTarZstd, ArchiveFormat::kTarLzip,
                               ArchiveFormat::kTarLzma, ArchiveFormat::kZip}) {
    std::string whole = MakeArchive(format, entries);
    // Shows that the uncut archive reads well, so that the damage found next can only come from
    // the cut.
    EXPECT_EQ(Search(whole).state, MemberState::kFound) << FormatName(format);
    for (std::size_t size : {std::size_t{40}, std::size_t{3000}})
      EXPECT_EQ(Search(whole.substr(0, size)).outcome, ArchiveOutcome::kDamaged)
          << FormatName(format) << " cut to " << size;
  }
}

// Formats no upload comes in are not read: their readers are code a hostile
// file could reach. (An ISO image begins with 32 KB of zeros, which read as
// the end of an empty tar.)
TEST(SearchArchive, CpioIsoAndXarGiveNoDescription) {
  for (ArchiveFormat format : {ArchiveFormat::kCpio, ArchiveFormat::kIso9660, ArchiveFormat::kXar}) {
    DizFound found = Search(MakeArchive(format, {{"FILE_ID.DIZ", kDiz}}));
    EXPECT_EQ(found.state, MemberState::kNotSeen) << FormatName(format);
    if (format != ArchiveFormat::kIso9660) {
      EXPECT_EQ(found.outcome, ArchiveOutcome::kNotAnArchive) << FormatName(format);
    }
  }
}

// binutils' ar writes members without a file type; they are files all the
// same.
TEST(SearchArchive, ReadsTheMembersOfAnArMadeByBinutils) {
  std::string ar = testing::OnPath("ar");
  if (ar.empty()) GTEST_SKIP() << "ar (binutils) is not installed";
  testing::TempDir folder;
  testing::WriteFile(folder.path() + "/FILE_ID.DIZ", kDiz);
  testing::WriteFile(folder.path() + "/CHESS.O", RandomBytes(3000));
  // The s asks ar for a symbol index as well, which must not hide the DIZ or be taken for it.
  for (const char* keys : {"rc", "rcs"}) {
    testing::RunOptions options;
    options.working_directory = folder.path();
    testing::RunResult made = testing::Run(ar, {keys, "CHESS.A", "CHESS.O", "FILE_ID.DIZ"}, options);
    // An assertion that ends the test, since without the archive there is nothing to read below.
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    DizFound found = Search(testing::ReadFile(folder.path() + "/CHESS.A"));
    EXPECT_EQ(found.outcome, ArchiveOutcome::kRead) << keys;
    EXPECT_EQ(found.text, kDiz) << keys;
    // The r key updates an archive that exists, so without this the second round would start from
    // the first one's file.
    std::remove((folder.path() + "/CHESS.A").c_str());
  }
}

TEST(SearchArchive, StopsAtTheEntryBound) {
  std::vector<ArchiveEntry> entries;
  // Puts the DIZ at entry 100001, far beyond the default bound.
  for (int i = 0; i < 100000; ++i) entries.push_back({"F" + std::to_string(i), ""});
  entries.push_back({"FILE_ID.DIZ", kDiz});
  std::string last = MakeArchive(ArchiveFormat::kZipStored, entries);
  // Time enough for the 10000 entries on a slow or busy machine (under an
  // emulator they take seconds), so that the entry bound is what stops it.
  EXPECT_EQ(Search(last, {.time_limit = std::chrono::minutes(1)}).outcome,
            ArchiveOutcome::kTooManyEntries);

  // Over reverse iterators this moves the last entry to the front and keeps the others in order:
  // F0, F1, DIZ would become DIZ, F0, F1.
  std::rotate(entries.rbegin(), entries.rbegin() + 1, entries.rend());  // the DIZ first
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZipStored, entries)).text, kDiz);

  // Exactly at the bound: the DIZ is the last entry looked at.
  std::vector<ArchiveEntry> few = {{"A", ""}, {"B", ""}, {"FILE_ID.DIZ", kDiz}};
  // The count is raised before it is compared: the third entry gives 3 > 3, which is false, so it
  // is still looked at. With a bound of 2 it gives 3 > 2, and the search stops before the DIZ.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZip, few), {.max_entries = 3}).state,
            MemberState::kFound);
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZip, few), {.max_entries = 2}).outcome,
            ArchiveOutcome::kTooManyEntries);
}

// A second name found on the way is kept when the reading then stops.
TEST(SearchArchive, KeepsWhatItFoundWhenABoundStopsIt) {
  std::vector<ArchiveEntry> entries = {{"FILE_ID.DIZ", kDiz}, {"A", ""}, {"B", ""}, {"C", ""}};
  auto file = InputFileOf(MakeArchive(ArchiveFormat::kZip, entries));
  // DESC.SDI is asked first, so finding the DIZ at entry 1 does not end the search. A is entry 2,
  // and B, the third, goes over the bound.
  ArchiveAnswer answer = SearchArchive(*file, {{"DESC.SDI", "FILE_ID.DIZ"}, {.max_entries = 2}});
  EXPECT_EQ(answer, (ArchiveAnswer{ArchiveOutcome::kTooManyEntries,
                                   {{}, {MemberState::kFound, kDiz}}}));
}

TEST(SearchArchive, SkipsOverStoredDataButReadsThroughCompressedStreams) {
  // 400 KB of member data before the DIZ, and a read bound of 128 KB: a zip's
  // members are passed over by seeking, a gzipped tar must be read through.
  std::vector<ArchiveEntry> entries = {{"CHESS.EXE", RandomBytes(400 * 1024)},
                                       {"FILE_ID.DIZ", kDiz}};
  ArchiveBounds bounds{.max_bytes_read = 128 * 1024};
  DizFound stored = Search(MakeArchive(ArchiveFormat::kZipStored, entries), bounds);
  EXPECT_EQ(stored.text, kDiz) << OutcomeText(stored.outcome, {});
  // Random data does not shrink under gzip, so some 400 KB would have to be read. ReadBlock
  // refuses once 128 KB are in, which is 32 full blocks of 4 KB.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kTarGz, entries), bounds).outcome,
            ArchiveOutcome::kTooManyBytes);
}

TEST(SearchArchive, StopsAtTheTimeLimit) {
  std::string zip = MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", kDiz}});
  // With no time allowed the deadline is the moment the Source is made, so the first callback
  // already finds it passed and stops before reading a byte.
  EXPECT_EQ(Search(zip, {.time_limit = std::chrono::seconds(0)}).outcome, ArchiveOutcome::kTooSlow);
}

// A file whose reads fail after its first bytes, as a failing disk would.
class FailingFile : public InputFile {
 public:
  explicit FailingFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // The count is compared before it is raised: the first call sees 0 and delivers, and each
    // later one raises.
    if (reads_++ > 0) Raise(kDeviceIoError);
    std::size_t n = std::min(size, bytes_.size());
    std::copy_n(bytes_.data(), n, buffer);
    return n;
  }

 private:
  std::string bytes_;
  int reads_ = 0;
};

TEST(SearchArchive, AFailedReadIsAnOutcomeNotAnError) {
  // The 100 KB member keeps the DIZ far out of reach of the one read that succeeds, which brings
  // at most a 4 KB block.
  std::vector<ArchiveEntry> entries = {{"CHESS.EXE", RandomBytes(100 * 1024)},
                                       {"FILE_ID.DIZ", kDiz}};
  FailingFile file(MakeArchive(ArchiveFormat::kTar, entries));
  // ReadBlock catches the Failure and notes kUnreadable, which FailureOutcome puts before whatever
  // error libarchive reports. An exception that got out of SearchArchive would fail the test.
  EXPECT_EQ(SearchArchive(file, {{"FILE_ID.DIZ"}, {}}).outcome, ArchiveOutcome::kUnreadable);
}

}  // namespace
}  // namespace quorvell
