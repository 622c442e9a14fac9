/*
 * Runs FindFileIdDiz over archives built in memory and checks the outcome and the text. The tests
 * go from which entry counts as the DIZ, through files that give no description, to the bounds on
 * entries, bytes and time. All but the last go through Search, which wraps the bytes as an
 * InputFile; the last passes its own InputFile, whose reads fail.
 */
#include "platform/archive/archive_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/failure.h"
#include "platform/text_reader.h"
#include "support/archives.h"

namespace quorvell {
namespace {

using testing::ArchiveEntry;
using testing::ArchiveFormat;
using testing::MakeArchive;

constexpr char kDiz[] = "Chess for two\r\nby A. Player\r\n";

DizFound Search(std::string bytes, const ArchiveBounds& bounds = {}) {
  auto file = InputFileOf(std::move(bytes));
  return FindFileIdDiz(*file, bounds);
}

// Random bytes hardly compress, so an archive made from them stays about as large as its data; the
// tests that cut an archive short or bound the bytes read rely on this. The fixed seed gives the
// same bytes on each run.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string FormatName(ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::kZip: return "zip";
    case ArchiveFormat::kZipStored: return "stored zip";
    case ArchiveFormat::kSevenZip: return "7z";
    case ArchiveFormat::kTar: return "tar";
    case ArchiveFormat::kTarGz: return "tar.gz";
    case ArchiveFormat::kCpio: return "cpio";
  }
  return "?";
}

// The nine cases must come out alike in all six formats. IsDizAtTopLevel compares the whole path,
// which rules out DOCS/FILE_ID.DIZ and FILE_ID.DIZ.BAK, and a folder is passed over since it is no
// regular file. An empty DIZ is still kFound, with an empty text.
TEST(FindFileIdDiz, TakesTheFirstTopLevelDizInAnyCase) {
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    DizSearch outcome;
    std::string text;
  } cases[] = {
      {"upper case", {{"CHESS.EXE", "MZ"}, {"FILE_ID.DIZ", kDiz}}, DizSearch::kFound, kDiz},
      {"lower case", {{"file_id.diz", kDiz}, {"CHESS.EXE", "MZ"}}, DizSearch::kFound, kDiz},
      {"mixed case", {{"File_Id.Diz", kDiz}}, DizSearch::kFound, kDiz},
      {"the first of two",
       {{"FILE_ID.DIZ", "first"}, {"file_id.diz", "second"}},
       DizSearch::kFound,
       "first"},
      {"in a subfolder only",
       {{"DOCS/", "", true}, {"DOCS/FILE_ID.DIZ", kDiz}},
       DizSearch::kAbsent,
       ""},
      {"a folder of that name",
       {{"FILE_ID.DIZ/", "", true}, {"FILE_ID.DIZ/README", "x"}},
       DizSearch::kAbsent,
       ""},
      {"near names",
       {{"FILE_ID.DIZ.BAK", "x"}, {"XFILE_ID.DIZ", "x"}, {"FILE_ID", "x"}},
       DizSearch::kAbsent,
       ""},
      {"empty", {{"FILE_ID.DIZ", ""}}, DizSearch::kFound, ""},
      {"an archive without entries", {}, DizSearch::kAbsent, ""},
  };
  for (ArchiveFormat format :
       {ArchiveFormat::kZip, ArchiveFormat::kZipStored, ArchiveFormat::kSevenZip,
        ArchiveFormat::kTar, ArchiveFormat::kTarGz, ArchiveFormat::kCpio}) {
    for (const Case& c : cases) {
      DizFound found = Search(MakeArchive(format, c.entries));
      EXPECT_EQ(found.outcome, c.outcome) << FormatName(format) << ", " << c.what;
      EXPECT_EQ(found.text, c.text) << FormatName(format) << ", " << c.what;
    }
  }
}

TEST(FindFileIdDiz, DotSlashIsTheTopLevel) {
  DizFound found = Search(MakeArchive(ArchiveFormat::kTar, {{"./FILE_ID.DIZ", kDiz}}));
  EXPECT_EQ(found.outcome, DizSearch::kFound);
  EXPECT_EQ(found.text, kDiz);
}

TEST(FindFileIdDiz, WhatGivesNoDescription) {
  std::string zip = MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", RandomBytes(5000)}});
  std::string corrupted = zip;
  // The first 60 bytes stay as they were, so the file is still recognised as a zip; XOR with a
  // value other than zero changes each of the 140 bytes.
  for (std::size_t i = 60; i < 200; ++i) corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5a);
  std::string big_diz(1 << 20, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    DizSearch outcome;
  } cases[] = {
      {"a text file", "This is not an archive, whatever its name says.\r\n",
       DizSearch::kNotAnArchive},
      {"an empty file", "", DizSearch::kNotAnArchive},
      {"random bytes", RandomBytes(100000), DizSearch::kNotAnArchive},
      {"cut short inside the DIZ", zip.substr(0, 400), DizSearch::kDamaged},
      {"its data changed", corrupted, DizSearch::kDamaged},
      {"encrypted",
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", kDiz}, {"CHESS.EXE", "MZ"}}, "secret"),
       DizSearch::kEncrypted},
      {"a 1 MB DIZ in a zip", MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", big_diz}}),
       DizSearch::kDizTooLarge},
      {"a 1 MB DIZ in a tar", MakeArchive(ArchiveFormat::kTar, {{"FILE_ID.DIZ", big_diz}}),
       DizSearch::kDizTooLarge},
      {"a DIZ one byte too large",
       MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", std::string(64 * 1024 + 1, 'x')}}),
       DizSearch::kDizTooLarge},
  };
  for (const Case& c : cases) {
    DizFound found = Search(c.bytes);
    EXPECT_EQ(found.outcome, c.outcome) << c.what << ": " << DizSearchText(found.outcome);
    EXPECT_EQ(found.text, "") << c.what;
  }
  // The largest that is taken.
  std::string largest(64 * 1024, 'x');
  // 65536 bytes pass, as ReadDiz refuses a total above the bound and not one equal to it.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", largest}})).text, largest);
}

TEST(FindFileIdDiz, StopsAtTheEntryBound) {
  std::vector<ArchiveEntry> entries;
  // With the default bound of 10000 the search ends at the 10001st header, long before the DIZ.
  for (int i = 0; i < 100000; ++i) entries.push_back({"F" + std::to_string(i), ""});
  entries.push_back({"FILE_ID.DIZ", kDiz});
  std::string last = MakeArchive(ArchiveFormat::kZipStored, entries);
  // Time enough for the 10000 entries on a slow or busy machine (under an
  // emulator they take seconds), so that the entry bound is what stops it.
  EXPECT_EQ(Search(last, {.time_limit = std::chrono::minutes(1)}).outcome,
            DizSearch::kTooManyEntries);

  // Turning the reversed range by one moves the last entry to the front and shifts the others back
  // by one.
  std::rotate(entries.rbegin(), entries.rbegin() + 1, entries.rend());  // the DIZ first
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZipStored, entries)).text, kDiz);

  // Exactly at the bound: the DIZ is the last entry looked at.
  std::vector<ArchiveEntry> few = {{"A", ""}, {"B", ""}, {"FILE_ID.DIZ", kDiz}};
  // The DIZ makes the count 3, and 3 > 3 does not hold.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZip, few), {.max_entries = 3}).outcome,
            DizSearch::kFound);
  // Now 3 > 2 holds, and the search stops before it looks at the third name.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kZip, few), {.max_entries = 2}).outcome,
            DizSearch::kTooManyEntries);
}

TEST(FindFileIdDiz, SkipsOverStoredDataButReadsThroughCompressedStreams) {
  // 400 KB of member data before the DIZ, and a read bound of 128 KB: a zip's
  // members are passed over by seeking, a gzipped tar must be read through.
  std::vector<ArchiveEntry> entries = {{"CHESS.EXE", RandomBytes(400 * 1024)},
                                       {"FILE_ID.DIZ", kDiz}};
  ArchiveBounds bounds{.max_bytes_read = 128 * 1024};
  // The archive is over 400 KB, so finding the DIZ within 128 KB shows that the skipped data did
  // not count towards bytes_read.
  DizFound stored = Search(MakeArchive(ArchiveFormat::kZipStored, entries), bounds);
  EXPECT_EQ(stored.text, kDiz) << DizSearchText(stored.outcome);
  // Gzip cannot shrink the random data below the bound, so bytes_read reaches 131072 before the
  // DIZ comes up.
  EXPECT_EQ(Search(MakeArchive(ArchiveFormat::kTarGz, entries), bounds).outcome,
            DizSearch::kTooManyBytes);
}

TEST(FindFileIdDiz, StopsAtTheTimeLimit) {
  std::string zip = MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", kDiz}});
  // The deadline equals the starting time, so the first read callback already finds it passed.
  // FailureOutcome looks at stopped_by first, which is why this is not reported as kNotAnArchive.
  EXPECT_EQ(Search(zip, {.time_limit = std::chrono::seconds(0)}).outcome, DizSearch::kTooSlow);
}

// A file whose reads fail after its first bytes, as a failing disk would.
class FailingFile : public InputFile {
 public:
  explicit FailingFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // The first read gives the start of the archive; ReadBlock catches the failure of the second
    // and records kUnreadable.
    if (reads_++ > 0) Raise(kDeviceIoError);
    std::size_t n = std::min(size, bytes_.size());
    std::copy_n(bytes_.data(), n, buffer);
    return n;
  }

 private:
  std::string bytes_;
  int reads_ = 0;
};

TEST(FindFileIdDiz, AFailedReadIsAnOutcomeNotAnError) {
  // The first member is larger than the 4 KB that ReadBlock asks for at a time, so the one read
  // that works cannot reach the DIZ.
  std::vector<ArchiveEntry> entries = {{"CHESS.EXE", RandomBytes(100 * 1024)},
                                       {"FILE_ID.DIZ", kDiz}};
  FailingFile file(MakeArchive(ArchiveFormat::kTar, entries));
  EXPECT_EQ(FindFileIdDiz(file).outcome, DizSearch::kUnreadable);
}

}  // namespace
}  // namespace quorvell
