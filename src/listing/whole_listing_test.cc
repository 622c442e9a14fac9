#include "listing/whole_listing.h"

#include <gtest/gtest.h>

#include "platform/text_reader.h"

namespace quorvell {
namespace {

constexpr char kHeader[] =
    "\r\n Volume in drive C has no label\r\n Directory of  C:\\FILES\r\n\r\n";
constexpr char kEntry[] = "NEW      ZIP         1   1-05-94   3:04p\r\n";
constexpr char kSummary[] = "        1 File(s)   1457664 bytes free";

bool Whole(const std::string& bytes) { return IsWholeListing(*InputFileOf(bytes)); }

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

}  // namespace
}  // namespace quorvell
