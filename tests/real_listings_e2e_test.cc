// quorv200 on a board built around a real listing that a Unix editor saved
// (LF line ends), and around a copy of it with an end-of-file mark inside:
// every file listed is known, and no run appends a file twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/real_listings.h"
#include "support/robust_checks.h"
#include "support/upper_case.h"

namespace quorvell::testing {
namespace {

constexpr char kDocs[] = "superhackerdocs-FILES.BBS";
const std::vector<std::string> kUnlisted = {"UNLISTED.ZIP", "extra.txt"};

// Area 0, C:\DOCS: the listing, a file for every name it lists, and two
// files it does not list.
struct DocsArea {
  explicit DocsArea(const std::string& listing) {
    board.SetAreaPath(0, "C:\\DOCS");
    board.PutFile("DOCS/FILES.BBS", listing);
    for (const std::string& name : ListedFiles(RealListing(kDocs))) board.PutFile("DOCS/" + name);
    for (const std::string& name : kUnlisted) board.PutFile("DOCS/" + name);
  }
  std::string files_bbs() const { return ReadFile(board.drive_c() + "/DOCS/FILES.BBS"); }

  Board board;
};

std::string BatchLines(const std::vector<std::string>& keys) {
  std::string lines;
  for (const std::string& key : keys) lines += key + std::string(kBatchDescription) + "\r\n";
  return lines;
}

// What a run appends to the listing: the two unlisted files, in the order
// DIR lists them. The names listed without extension and without the full
// stop of their keys ("DNS" for the key "DNS.") are listed by the first
// words of their lines, as board software reads them.
std::vector<std::string> KeysARunAppends() {
  std::vector<std::pair<std::string, std::string>> names;  // base, extension
  for (const std::string& name : kUnlisted) {
    std::size_t dot = name.find('.');
    names.emplace_back(Upper(name.substr(0, dot)), Upper(name.substr(dot + 1)));
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> keys;
  for (const auto& [base, extension] : names) keys.push_back(NameKey(base + "." + extension));
  return keys;
}

TEST(RealListings, AListingWithLfLineEndsGainsWhatItsCrLfCopyGains) {
  const std::string lf = RealListing(kDocs);
  ASSERT_EQ(lf.find('\r'), std::string::npos) << "the fixture is expected to use LF alone";
  const std::string crlf = WithCrLf(lf);
  const std::vector<std::string> expected = KeysARunAppends();
  ASSERT_EQ(expected.size(), 2u);

  DocsArea lf_area(lf), crlf_area(crlf);
  RunResult lf_run = lf_area.board.RunQuorv({"/B"});
  RunResult crlf_run = crlf_area.board.RunQuorv({"/B"});

  EXPECT_EQ(lf_run.exit_status, 0);
  EXPECT_EQ(lf_run.output, SummaryScreen(1, 2));
  EXPECT_EQ(crlf_run.output, SummaryScreen(1, 2));
  EXPECT_EQ(lf_area.files_bbs(), lf + BatchLines(expected));
  EXPECT_EQ(crlf_area.files_bbs(), crlf + BatchLines(expected));
  EXPECT_EQ(lf_run.errors,
            "quorv200: area 0: C:\\DOCS\\FILES.BBS: 131 lines of 131 end in LF alone, which DOS "
            "programs do not take for a line end: save it with CR LF line ends\n");
  EXPECT_EQ(crlf_run.errors, "");

  const std::string after = lf_area.files_bbs();
  RunResult second = lf_area.board.RunQuorv({"/B"});
  EXPECT_EQ(second.output, SummaryScreen(1, 0));
  EXPECT_EQ(lf_area.files_bbs(), after);
}

TEST(RealListings, AMarkInsideHidesNothingAndThreeRunsAppendEachFileOnce) {
  // The mark at the start of line 61, as when lines were added after a
  // trailing mark.
  std::vector<std::string> lines = SplitLines(RealListing(kDocs));
  std::string listing;
  for (std::size_t i = 0; i < lines.size(); ++i)
    listing += (i == 60 ? "\x1a" : "") + lines[i] + "\r\n";
  DocsArea area(listing);
  auto mark_diagnostic = [](int hidden) {
    return "quorv200: area 0: C:\\DOCS\\FILES.BBS: an end-of-file mark (byte 26) ends line 61 "
           "and hides the " + std::to_string(hidden) +
           " lines after it from programs that stop reading there: remove the mark\n";
  };

  RunResult first = area.board.RunQuorv({"/B"});
  EXPECT_EQ(first.output, SummaryScreen(1, 2));
  EXPECT_EQ(first.errors, mark_diagnostic(71));
  area.board.PutFile("DOCS/LATER.ZIP");
  RunResult second = area.board.RunQuorv({"/B"});
  EXPECT_EQ(second.output, SummaryScreen(1, 1));
  RunResult third = area.board.RunQuorv({"/B"});
  EXPECT_EQ(third.output, SummaryScreen(1, 0));
  // The lines appended after the mark are hidden from those programs too.
  EXPECT_EQ(third.errors, mark_diagnostic(71 + 3));

  // The mark stays where it was; each new file was appended once.
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(listing, area.files_bbs(), &gained));
  std::vector<std::string> expected = KeysARunAppends();
  expected.push_back(NameKey("LATER.ZIP"));
  EXPECT_EQ(gained, expected);
}

}  // namespace
}  // namespace quorvell::testing
