#include "listing/whole_dir_listing.h"

#include <gtest/gtest.h>

#include "platform/text_reader.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

constexpr char kHeader[] =
    "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n";
constexpr char kEntry[] = "NEW      ZIP         1   1-05-94   3:04p\r\n";
constexpr char kSummary[] = "        1 File(s)   1457664 bytes free";

bool Whole(const std::string& bytes) { return IsWholeDirListing(*InputFileOf(bytes)); }

TEST(WholeListing, TheSummaryEndedByCrLfMustComeLast) {
  const std::string header = kHeader, entry = kEntry, summary = kSummary;
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"a usual listing", header + entry + summary + "\r\n", true},
      {"a drive root without entries", header + summary + "\r\n", true},
      {"more line feeds after the last CR", header + summary + "\r\n\n\n", true},
      {"end-of-file marks after it", header + summary + "\r\n\x1a\x1a", true},
      {"four lines, the fourth the summary", "\r\n\r\n\r\n" + summary + "\r\n", true},
      {"an empty file", "", false},
      {"the header only", header, false},
      {"no summary line", header + entry, false},
      {"the summary unended", header + summary, false},
      {"the summary ended by CR alone", header + summary + "\r", false},
      {"the summary ended by LF alone", header + summary + "\n", false},
      {"the summary ended by LF CR, which reads as one line", header + summary + "\n\r", false},
      {"something after the summary", header + summary + "\r\n" + entry, false},
      {"an empty line after the summary", header + summary + "\r\n\r\n", false},
      {"three lines, the third the summary", "\r\n\r\n" + summary + "\r\n", false},
      {"an end-of-file mark before the summary", header + "\x1a" + summary + "\r\n", false},
      {"cut in the summary", header + entry + summary.substr(0, 11), false},
      {"cut in an entry", header + entry.substr(0, 20), false},
      {"DIR's message for a missing folder", header + "File not found\r\n", false},
      {"' Fi' one column late", header + " " + summary + "\r\n", false},
      {"' fi' in lower case", header + "        1 file(s)   1 bytes free\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Whole(c.bytes), c.whole) << c.what;
}

TEST(WholeListing, LinesCountAsTheWalkReadsThem) {
  const std::string summary = std::string(kSummary) + "\r\n";
  // An LF alone never ends a line: two header lines and the summary.
  EXPECT_FALSE(Whole("\r\n\n\n\nA\nB\r\n" + summary));
  // A line of 300 characters is read as two lines.
  EXPECT_TRUE(Whole("\r\n\r\n" + std::string(300, 'x') + "\r\n" + summary));
  // A summary behind 250 other characters on its line is read in two parts.
  EXPECT_FALSE(Whole(std::string(kHeader) + std::string(250, 'x') + summary));
  EXPECT_TRUE(Whole(std::string(kHeader) + std::string(255, 'x') + summary));
  // A CR right after an LF stays in the line: "\n\r" ends nothing.
  EXPECT_FALSE(Whole("\r\n\r\nA\n\r" + summary));
  // ... unless the read is full: then the CR ends an empty line of its own.
  EXPECT_TRUE(Whole("\r\n" + std::string(254, 'x') + "\n\r" + summary));
}

TEST(WholeListing, ALargeListingIsReadThroughToItsEnd) {
  std::string listing = kHeader;
  while (listing.size() < 200000) listing += kEntry;
  EXPECT_TRUE(Whole(listing + kSummary + "\r\n"));
  EXPECT_FALSE(Whole(listing));
}

// The fake's files, optionally without seeking, as a pipe-like file would be.
class ListingFiles : public testing::FakeFileService {
 public:
  explicit ListingFiles(bool seekable) : seekable_(seekable) {}
  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override {
    std::unique_ptr<InputFile> file = FakeFileService::OpenForReading(dos_name);
    if (seekable_) return file;
    struct Unseekable : InputFile {
      std::unique_ptr<InputFile> file;
      std::size_t Read(char* buffer, std::size_t size) override {
        return file->Read(buffer, size);
      }
    };
    auto unseekable = std::make_unique<Unseekable>();
    unseekable->file = std::move(file);
    return unseekable;
  }

 private:
  bool seekable_;
};

std::string ReadAll(InputFile& file) {
  std::string bytes;
  char buffer[1000];
  while (std::size_t got = file.Read(buffer, sizeof buffer)) bytes.append(buffer, got);
  return bytes;
}

// Opened once to be judged, a whole listing is walked from its first byte,
// held or not, whether the file can seek back or has to be opened again.
TEST(OpenWholeDirListing, GivesTheListingFromItsStartOpenedOnceWhereItCan) {
  std::string listing = kHeader;
  while (listing.size() < 150000) listing += kEntry;
  const std::string whole = listing + kSummary + "\r\n";
  struct Case {
    const char* what;
    std::size_t held_bytes;
    bool seekable;
    std::size_t opens;
  } cases[] = {
      {"held", kHeldDirListingBytes, false, 1},
      {"held to the byte", 150000 + 100, false, 1},
      {"too long after its first read", 70000, true, 1},
      {"too long at once", 10, true, 1},
      {"too long, cannot seek", 70000, false, 2},
  };
  for (const Case& c : cases) {
    ListingFiles files(c.seekable);
    files.files["L"] = whole;
    std::unique_ptr<InputFile> file = OpenWholeDirListing(files, "L", c.held_bytes);
    ASSERT_TRUE(file) << c.what;
    EXPECT_EQ(ReadAll(*file) == whole, true) << c.what;
    EXPECT_EQ(files.opened_for_reading.size(), c.opens) << c.what;
    files.files["L"] = listing;
    EXPECT_FALSE(OpenWholeDirListing(files, "L", c.held_bytes)) << c.what;
  }
}

}  // namespace
}  // namespace quorvell
