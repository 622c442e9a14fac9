// Hostile input files: configuration records of random bytes, FILES.BBS
// files full of NULs, end-of-file marks, endless lines and junk, and directory
// listings cut short or in another layout. Every run must end, in time, with
// the summary or an error screen (never a crash), and no FILES.BBS may lose a
// byte it had.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <optional>
#include <random>
#include <regex>

#include "support/board.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

constexpr int kTimeoutSeconds = 30;
constexpr int kOutOfTextSpaceError = 14;

// How a run ended, read from its final screen text.
struct Ending {
  enum class Kind { kSummary, kErrorNumber, kCantFind, kOther } kind = Kind::kOther;
  int error = 0;
  std::string stage;  // or the name that cannot be found
  int new_files = -1;
};

Ending EndingOf(const RunResult& run) {
  Ending ending;
  std::smatch match;
  static const std::regex summary("# of New Files Found:  (\\d+)\n");
  static const std::regex error_line("Error Number (\\d+) has occurred during the (.*) routine!\n");
  static const std::regex cant_find("\nCan't find (.*)\n");
  if (std::regex_search(run.output, match, summary)) {
    ending.kind = Ending::Kind::kSummary;
    ending.new_files = std::stoi(match[1]);
  } else if (std::regex_search(run.output, match, error_line)) {
    ending.kind = Ending::Kind::kErrorNumber;
    ending.error = std::stoi(match[1]);
    ending.stage = match[2];
  } else if (std::regex_search(run.output, match, cant_find)) {
    ending.kind = Ending::Kind::kCantFind;
    ending.stage = match[1];
  }
  return ending;
}

// The run ended by itself, in time, on the summary (exit 0) or an error
// screen (exit 1), and nothing but the program's own findings went to
// standard error (where the sanitizers report).
::testing::AssertionResult EndedProperly(const RunResult& run) {
  if (run.timed_out) return ::testing::AssertionFailure() << "the run did not end in time";
  if (run.signal != 0)
    return ::testing::AssertionFailure() << "the run was ended by signal " << run.signal
                                         << "\n" << run.errors;
  static const std::regex findings("(quorv200: [^\n]*\n)*");
  if (!std::regex_match(run.errors, findings))
    return ::testing::AssertionFailure() << "standard error: " << run.errors;
  Ending ending = EndingOf(run);
  int expected_status = ending.kind == Ending::Kind::kSummary ? 0 : 1;
  if (ending.kind == Ending::Kind::kOther)
    return ::testing::AssertionFailure() << "neither summary nor error screen:\n"
                                         << run.output;
  if (run.exit_status != expected_status)
    return ::testing::AssertionFailure() << "exit status " << run.exit_status << " after\n"
                                         << run.output;
  return ::testing::AssertionSuccess();
}

RunOptions Bounded() {
  RunOptions options;
  options.timeout_seconds = kTimeoutSeconds;
  return options;
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(byte(random)));
  return bytes;
}

// A random path must stay on the board: no host path from the root, and no
// ".." to climb out of the system folder.
void KeepPathOnTheBoard(std::string& record) {
  for (std::size_t i = 164; i < record.size() && i < 203; ++i) {
    bool separator_first = i == 164 && (record[i] == '/' || record[i] == '\\');
    bool second_dot = i > 164 && record[i] == '.' && record[i - 1] == '.';
    if (separator_first || second_dot) record[i] = 'X';
  }
}

// Area 0 is a sound area with two new files, done before the hostile one.
void AddSoundFirstArea(Board& board) {
  board.SetAreaPath(0, "C:\\GOOD");
  board.PutFile("GOOD/ONE.ZIP");
  board.PutFile("GOOD/TWO.ZIP");
  board.PutFile("GOOD/FILES.BBS", "");
}

void ExpectSoundFirstAreaDone(const Board& board) {
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines("", ReadFile(board.drive_c() + "/GOOD/FILES.BBS"), &gained));
  EXPECT_EQ(gained, (std::vector<std::string>{NameKey("ONE.ZIP"), NameKey("TWO.ZIP")}));
}

TEST(HostileConfiguration, RandomRecordsEndInTheSummaryOrAnErrorScreen) {
  int summaries = 0, error_screens = 0;
  std::map<std::string, int> endings;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::string record;
    if (seed % 2 == 1) {
      // Bytes through and through, of any length up to 400.
      record = RandomBytes(random, std::uniform_int_distribution<std::size_t>(0, 400)(random));
    } else {
      // Sound settings, then a path field of random bytes (with or without
      // its NUL) and random settings after it.
      record = ConfigRecord("");
      record.resize(164);
      std::size_t path_length = std::uniform_int_distribution<std::size_t>(0, 45)(random);
      record += RandomBytes(random, path_length);
      if (seed % 4 == 0) record.push_back('\0');
      record += RandomBytes(random, 60);
    }
    KeepPathOnTheBoard(record);
    Board board;
    AddSoundFirstArea(board);
    board.SetAreaRecord(1, record);
    board.SetAreaPath(2, "C:\\LATER");
    board.PutFile("LATER/L.ZIP");
    board.PutFile("LATER/FILES.BBS", "");

    RunResult run = board.RunQuorv({"/B"}, Bounded());

    ASSERT_TRUE(EndedProperly(run));
    ExpectSoundFirstAreaDone(board);
    Ending ending = EndingOf(run);
    if (ending.kind == Ending::Kind::kSummary) {
      ++summaries;
      ++endings["summary"];
    } else {
      ++error_screens;
      ++endings[ending.kind == Ending::Kind::kCantFind
                    ? "53"
                    : std::to_string(ending.error) + " " + ending.stage];
    }
  }
  // Both endings must have been tried, or the records were not varied enough.
  EXPECT_GT(summaries, 0);
  EXPECT_GT(error_screens, 0);
  std::printf("60 random records:");
  for (const auto& [ending, count] : endings) std::printf(" %d x %s;", count, ending.c_str());
  std::printf("\n");
}

struct HostileListing {
  const char* what;
  std::string content;
  // The expected ending: a summary with this many new files, or (when
  // error is not 0) the error-number screen with error and stage.
  int new_files;
  int error = 0;
  const char* stage = "";
};

std::vector<HostileListing> HostileListings() {
  std::string known = NameKey("KNOWN.ZIP") + "Listed before\r\n";
  std::string megabyte(1 << 20, 'x');
  std::string blank_megabyte = "BIG.ZIP" + std::string((1 << 20) - 7, ' ');
  std::string many_name_lines;
  for (int i = 0; i < 2600; ++i) many_name_lines += NameKey("F" + std::to_string(i)) + "x\r\n";
  return {
      {"NULs everywhere",
       std::string("\0\0\0\0\r\n", 6) + known + NameKey("NEW1.ZIP") +
           std::string("\0\0nul\0\r\n", 8) + std::string(300, '\0') + "\r\n",
       3},
      {"an end-of-file mark in the middle hides nothing after it",
       known + "\x1a" + NameKey("NEW1.ZIP") + "after the mark\r\n", 3},
      {"end-of-file marks at the end", known + "\x1a\x1a\x1a", 4},
      {"a last line without its end", known + NameKey("NEW2.ZIP") + "no line end", 3},
      // One line, however long: one key, from its start.
      {"a megabyte without a line end is one name line", megabyte, 5},
      {"name lines past what the key text holds fill it", many_name_lines, 0,
       kOutOfTextSpaceError, "OPEN FILES.BBS"},
      {"a megabyte line of blanks adds one key", blank_megabyte, 4},
      {"line feeds alone end lines", std::string(5000, '\n') + known, 4},
      {"a line feed and a carriage return end two lines",
       known + "X\n\r" + NameKey("NEW1.ZIP") + "desc\r\n", 3},
  };
}

void PrintTo(const HostileListing& c, std::ostream* out) { *out << c.what; }

class HostileFilesBbs : public ::testing::TestWithParam<HostileListing> {};

// After the run, the file must be its old bytes (at most the end-of-file
// marks at its very end removed, and an unended last line ended) followed by
// whole batch lines of files of the folder.
void ExpectNothingLost(const std::string& before, const std::string& after,
                       const std::vector<std::string>& folder_keys) {
  std::string kept = before;
  while (!kept.empty() && kept.back() == 26) kept.pop_back();
  ASSERT_GE(after.size(), kept.size());
  ASSERT_EQ(after.compare(0, kept.size(), kept), 0) << "old bytes were lost or changed";
  std::string added = after.substr(kept.size());
  if (added.size() == before.size() - kept.size() && added == before.substr(kept.size()))
    return;  // untouched, the marks still there
  std::vector<std::string> gained;
  if (!GainedWholeBatchLines("", added, &gained) && added.rfind("\r\n", 0) == 0) {
    gained.clear();
    added.erase(0, 2);
  }
  ASSERT_TRUE(GainedWholeBatchLines("", added, &gained));
  for (const std::string& key : gained)
    EXPECT_NE(std::find(folder_keys.begin(), folder_keys.end(), key), folder_keys.end())
        << "\"" << key << "\" is no file of the folder";
}

TEST_P(HostileFilesBbs, EndsAsExpectedAndLosesNothing) {
  const HostileListing& c = GetParam();
  Board board;
  board.SetAreaPath(1, "C:\\AREA");
  std::vector<std::string> names = {"KNOWN.ZIP", "NEW1.ZIP", "NEW2.ZIP", "NEW3.ZIP", "BIG.ZIP"};
  std::vector<std::string> keys;
  for (const std::string& name : names) {
    board.PutFile("AREA/" + name);
    keys.push_back(NameKey(name));
  }
  std::string path = board.drive_c() + "/AREA/FILES.BBS";
  WriteFile(path, c.content);

  RunResult run = board.RunQuorv({"/B"}, Bounded());

  ASSERT_TRUE(EndedProperly(run));
  Ending ending = EndingOf(run);
  if (c.error == 0) {
    EXPECT_EQ(ending.kind, Ending::Kind::kSummary) << run.output;
    EXPECT_EQ(ending.new_files, c.new_files) << run.output;
  } else {
    EXPECT_EQ(ending.kind, Ending::Kind::kErrorNumber) << run.output;
    EXPECT_EQ(ending.error, c.error);
    EXPECT_EQ(ending.stage, c.stage);
  }
  std::string after = ReadFile(path);
  ExpectNothingLost(c.content, after, keys);
  if (c.error != 0) {
    EXPECT_EQ(after, c.content);
  }
}

INSTANTIATE_TEST_SUITE_P(Contents, HostileFilesBbs, ::testing::ValuesIn(HostileListings()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(HostileFilesBbsJunk, RandomBytesLoseNothing) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(1000 + seed);
    std::string junk =
        RandomBytes(random, std::uniform_int_distribution<std::size_t>(1, 96 * 1024)(random));
    // Sometimes a real entry among the junk, sometimes marks at the end.
    if (seed % 3 == 0) junk += "\r\n" + NameKey("NEW1.ZIP") + "hidden in junk\r\n";
    if (seed % 4 == 0) junk += "\x1a\x1a";
    Board board;
    AddSoundFirstArea(board);
    board.SetAreaPath(1, "C:\\AREA");
    std::vector<std::string> keys;
    for (const char* name : {"NEW1.ZIP", "NEW2.ZIP"}) {
      board.PutFile(std::string("AREA/") + name);
      keys.push_back(NameKey(name));
    }
    std::string path = board.drive_c() + "/AREA/FILES.BBS";
    WriteFile(path, junk);

    RunResult run = board.RunQuorv({"/B"}, Bounded());

    ASSERT_TRUE(EndedProperly(run));
    ExpectSoundFirstAreaDone(board);
    Ending ending = EndingOf(run);
    if (ending.kind != Ending::Kind::kSummary) {
      EXPECT_EQ(ending.kind, Ending::Kind::kErrorNumber) << run.output;
      EXPECT_EQ(ending.error, kOutOfTextSpaceError) << run.output;
      EXPECT_EQ(ending.stage, "OPEN FILES.BBS") << run.output;
    }
    ExpectNothingLost(junk, ReadFile(path), keys);
  }
}

// A command interpreter of the test's own: it writes the listing named by
// QUORVELL_TEST_LISTING (if any) to its fifth argument, the file after ">".
std::string WriteListingInterpreter(const Board& board) {
  std::string script = board.root() + "/listing.sh";
  WriteFile(script,
            "#!/bin/bash\n"
            "[ \"$1 $2 $4 $5\" = '/C dir > ~~~~~~~~.~~~' ] || exit 1\n"
            "[ -n \"$QUORVELL_TEST_LISTING\" ] && cat \"$QUORVELL_TEST_LISTING\" > \"$5\"\n"
            "exit 0\n");
  chmod(script.c_str(), 0755);
  return script;
}

std::string Header() {
  return "\r\n Volume in drive C has no label\r\n Directory of  C:\\AREA\r\n\r\n";
}

std::string Entry(const std::string& base, const std::string& extension) {
  std::string line = base;
  line.resize(9, ' ');
  line += extension;
  line.resize(12, ' ');
  return line + "       12  1-05-94   3:04p\r\n";
}

struct CutListing {
  const char* what;
  std::optional<std::string> listing;  // none: the interpreter writes no file
  int error;                           // 0: the summary
  const char* stage;                   // or the name that cannot be found
  int lines_added = 0;                 // to FILES.BBS, whatever the ending
};

void PrintTo(const CutListing& c, std::ostream* out) { *out << c.what; }

class HostileDirectoryListing : public ::testing::TestWithParam<CutListing> {};

TEST_P(HostileDirectoryListing, EndsAsExpected) {
  const CutListing& c = GetParam();
  Board board;
  board.SetAreaPath(1, "C:\\AREA");
  board.PutFile("AREA/FOO.ZIP");
  std::string old_listing = NameKey("OLD.ZIP") + "Listed before\r\n";
  board.PutFile("AREA/FILES.BBS", old_listing);
  RunOptions options = Bounded();
  options.environment["COMSPEC"] = WriteListingInterpreter(board);
  if (c.listing) {
    std::string listing_file = board.root() + "/listing.txt";
    WriteFile(listing_file, *c.listing);
    options.environment["QUORVELL_TEST_LISTING"] = listing_file;
  }

  RunResult run = board.RunQuorv({"/B"}, options);

  ASSERT_TRUE(EndedProperly(run));
  Ending ending = EndingOf(run);
  if (c.error == 0) {
    EXPECT_EQ(ending.kind, Ending::Kind::kSummary) << run.output;
    EXPECT_EQ(ending.new_files, c.lines_added) << run.output;
  } else if (c.error == 53) {
    EXPECT_EQ(ending.kind, Ending::Kind::kCantFind) << run.output;
    EXPECT_EQ(ending.stage, c.stage);
  } else {
    EXPECT_EQ(ending.kind, Ending::Kind::kErrorNumber) << run.output;
    EXPECT_EQ(ending.error, c.error) << run.output;
    EXPECT_EQ(ending.stage, c.stage) << run.output;
  }
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(old_listing,
                                    ReadFile(board.drive_c() + "/AREA/FILES.BBS"), &gained));
  EXPECT_EQ(gained.size(), static_cast<std::size_t>(c.lines_added));
}

std::vector<CutListing> CutListings() {
  std::string summary = "        1 File(s)   1457664 bytes free\r\n";
  std::string header = Header();
  std::string three_lines = header.substr(0, header.rfind("\r\n\r\n") + 2);
  return {
      {"the usual layout lists the new file", header + Entry("FOO", "ZIP") + summary, 0, "", 1},
      {"no listing file at all", std::nullopt, 53, "~~~~~~~~.~~~"},
      {"an empty listing", std::string(), 62, "OPEN NEWFILE.~~~"},
      {"three header lines only", three_lines, 62, "OPEN NEWFILE.~~~"},
      {"three header lines, the last unended", three_lines.substr(0, three_lines.size() - 2), 62,
       "OPEN NEWFILE.~~~"},
      // Without the summary last, the listing is not whole: nothing is added.
      {"nothing after the header", header, 62, "OPEN NEWFILE.~~~"},
      {"the header and an end-of-file mark", header + "\x1a" + Entry("FOO", "ZIP") + summary, 62,
       "OPEN NEWFILE.~~~"},
      {"no summary line", header + Entry("FOO", "ZIP"), 62, "OPEN NEWFILE.~~~"},
      {"cut in the summary line", header + Entry("FOO", "ZIP") + summary.substr(0, 20), 62,
       "OPEN NEWFILE.~~~"},
      {"an extra header line", "\r\n" + header + Entry("FOO", "ZIP") + summary, 5,
       "OPEN FILES.BBS #2"},
      {"an entry line without a blank", header + "FOO.ZIP\r\n" + summary, 5, "OPEN FILES.BBS #2"},
      {"an empty line after the first new entry",
       header + Entry("FOO", "ZIP") + "\r\n" + summary, 5, "PRINT DESCRIPT (BATCH)", 1},
      {"binary junk after the header",
       header + std::string("\x01\x02\xff\xfe\x80 \x00\x1b[2J\x00", 12) + "\r\n" + summary, 0, "", 1},
  };
}

INSTANTIATE_TEST_SUITE_P(Listings, HostileDirectoryListing, ::testing::ValuesIn(CutListings()),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace quorvell::testing
