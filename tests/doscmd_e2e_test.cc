// The installed command interpreter listing real folders: the exact bytes of
// its DIR listings, and what it does with names and commands it cannot use.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/board.h"
#include "support/upper_case.h"

namespace quorvell::testing {
namespace {

// Runs the installed doscmd on a small folder tree with known sizes and stamps, and compares its
// DIR output with listings written out in full. SetUp builds the tree, Doscmd starts the program
// in the system folder with drive C mapped beside it, and Listing sends the output to LIST.TXT and
// reads it back. ExpectListing compares the fixed part exactly and checks only the form of the
// free bytes. Stamps are made in UTC and the program runs with TZ set to UTC, so the expected
// times hold on any machine.
std::time_t Utc(int year, int month, int day, int hour, int minute) {
  std::tm when{};
  // The tm structure counts years from 1900 and months from 0, so January 1994 goes in as 94 and
  // 0.
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  // Reads the fields as UTC, where mktime would use the time zone of the test machine and shift
  // each expected stamp.
  return timegm(&when);
}

void SetModified(const std::string& path, std::time_t when) {
  timespec times[2] = {{when, 0}, {when, 0}};
  // A failed assertion leaves only this helper; the calling test goes on, already marked as
  // failed.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A system folder (the current directory) and drive C beside it, with a
// folder of files whose sizes and stamps are known.
class DoscmdEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFolders(system_dir());
    MakeFolders(drive_c() + "/FILES/games");
    Put("FILES/chess.zip", "12345", Utc(1994, 1, 5, 15, 4));
    Put("FILES/README", "abc", Utc(1991, 12, 31, 0, 0));
    // Two host names that are the same to DOS. Only one README may be listed, and its size of 3
    // rather than 8 shows that it is the upper-case one.
    Put("FILES/readme", "shadowed", Utc(1991, 12, 31, 0, 0));
    // This name and the next two do not fit 8.3: a name with blanks, a name part of 11 characters
    // and an extension of 4. The listing must leave them out.
    Put("FILES/Long File Name.txt", "not for DOS", Utc(2000, 1, 1, 0, 0));
    Put("FILES/toolongname.zip", "not for DOS", Utc(2000, 1, 1, 0, 0));
    Put("FILES/NOTES.TEXT", "not for DOS", Utc(2000, 1, 1, 0, 0));
    Put("FILES/~~~~~~~~.~~~", "", Utc(2005, 10, 9, 12, 0));
    Put("ROOT.TXT", "r", Utc(1999, 7, 4, 23, 59));
    // The folders are stamped after their contents, since creating a file in a folder renews the
    // folder's own time. The stamp of FILES shows up as "." and that of the drive's root as ".."
    // in the listing of C:\FILES.
    SetModified(drive_c() + "/FILES/games", Utc(1993, 2, 3, 4, 5));
    SetModified(drive_c() + "/FILES", Utc(1992, 11, 12, 13, 14));
    SetModified(drive_c(), Utc(1990, 6, 1, 12, 30));
  }

  // The system folder and drive C are neighbours in the scratch folder, which is what lets the
  // path ..\c\files lead from one to the other.
  std::string system_dir() const { return dir_.path() + "/bbs"; }
  std::string drive_c() const { return dir_.path() + "/c"; }

  void Put(const std::string& relative, std::string_view bytes, std::time_t when) {
    WriteFile(drive_c() + "/" + relative, bytes);
    SetModified(drive_c() + "/" + relative, when);
  }

  RunResult Doscmd(const std::vector<std::string>& arguments) const {
    RunOptions options;
    options.working_directory = system_dir();
    options.environment = {{"QUORVELL_DRIVE_C", drive_c()}, {"TZ", "UTC"}};
    // Drive Q must have no mapping for the invalid drive tests, even if the tester's environment
    // has one.
    options.unset = {"QUORVELL_DRIVE_Q"};
    options.timeout_seconds = 20;
    // The full name is needed because the test base class has a member called Run, which would
    // hide the helper inside this class.
    return quorvell::testing::Run(InstalledBinary("doscmd"), arguments, options);
  }

  // Lists `path` into LIST.TXT in the system folder and returns its bytes.
  std::string Listing(const std::string& path, int want_status = 0) const {
    // The ">" is an argument like the others, and doscmd itself opens the output. The wanted
    // status is a parameter because a failed DIR still writes its message into LIST.TXT.
    RunResult run = Doscmd({"/C", "dir", path, ">", "LIST.TXT"});
    EXPECT_EQ(run.exit_status, want_status) << path << run.output << run.errors;
    return ReadFile(system_dir() + "/LIST.TXT");
  }

  TempDir dir_;
};

// The summary's free bytes depend on the machine; everything before it not.
void ExpectListing(const std::string& listing, const std::string& want_before_summary,
                   int want_count) {
  // Checked first, because substr throws when asked to start past the end of a listing that is too
  // short.
  ASSERT_GE(listing.size(), want_before_summary.size()) << listing;
  EXPECT_EQ(listing.substr(0, want_before_summary.size()), want_before_summary);
  std::string summary = listing.substr(want_before_summary.size());
  char count[16];
  // The count is right-aligned in nine columns, so 6 gives eight blanks and the digit.
  std::snprintf(count, sizeof count, "%9d", want_count);
  std::string head = std::string(count) + " File(s) ", tail = " bytes free\r\n";
  ASSERT_GE(summary.size(), head.size() + 9 + tail.size()) << summary;
  EXPECT_EQ(summary.substr(0, head.size()), head) << summary;
  EXPECT_EQ(summary.substr(summary.size() - tail.size()), tail) << summary;
  std::string free_bytes = summary.substr(head.size(), summary.size() - head.size() - tail.size());
  auto digits = free_bytes.find_first_not_of(' ');
  // The free bytes are padded to nine columns, or wider without padding: 1234567 has two blanks in
  // front, a number of twelve digits none.
  EXPECT_TRUE(free_bytes.size() == 9 || digits == 0) << summary;
  EXPECT_TRUE(digits != std::string::npos && free_bytes.back() != ' ' &&
              free_bytes.find_first_not_of("0123456789", digits) == std::string::npos)
      << summary;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // Any text left after the last CR LF is reported here, as the loop would otherwise drop it
  // unseen.
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

// Six entries, as the two dot entries count as well. Midnight is written 12:00a and noon 12:00p,
// and 2005 is cut to 05.
constexpr const char* kFilesListing =
    "\r\n"
    " Volume in drive C has no label\r\n"
    " Directory of  C:\\FILES\r\n"
    "\r\n"
    ".            <DIR>     11-12-92   1:14p\r\n"
    "..           <DIR>      6-01-90  12:30p\r\n"
    "CHESS    ZIP        5   1-05-94   3:04p\r\n"
    "GAMES        <DIR>      2-03-93   4:05a\r\n"
    "README              3  12-31-91  12:00a\r\n"
    "~~~~~~~~ ~~~        0  10-09-05  12:00p\r\n";

TEST_F(DoscmdEndToEnd, ListsAFolderBelowADriveRoot) {
  std::string listing = Listing("C:\\FILES");
  ExpectListing(listing, kFilesListing, 6);
  auto lines = LinesOf(listing);
  // Four heading lines, six entries and the summary.
  ASSERT_EQ(lines.size(), 11u);
  for (std::size_t i = 4; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 39u) << lines[i];
  // With the count nine columns wide, the word File starts at column ten; a wider or narrower
  // count would shift it.
  EXPECT_EQ(lines.back().substr(9, 3), " Fi");
}

TEST_F(DoscmdEndToEnd, ALargeFolderListsEveryEntryWithItsOwnSizeAndStamp) {
  // Enough entries to be looked up on several threads, each of its own size
  // and minute, so that any entry given another's look-up shows.
  MakeFolders(drive_c() + "/BIG");
  std::string want;
  for (int i = 0; i < 1000; ++i) {
    char name[16], line[48];
    std::snprintf(name, sizeof name, "F%04d.DAT", i);
    // File i has i bytes and minute i of the day, so F0785.DAT has 785 bytes and 13:05, listed as
    // 1:05p. With 1000 files the hour reaches 16 at most, so no two share a stamp.
    Put(std::string("BIG/") + name, std::string(static_cast<std::size_t>(i), 'x'),
        Utc(1994, 1, 5, i / 60 % 24, i % 60));
    int hour = i / 60 % 24;
    std::snprintf(line, sizeof line, "F%04d    DAT %8d   1-05-94  %2d:%02d%c\r\n", i, i,
                  hour % 12 == 0 ? 12 : hour % 12, i % 60, hour < 12 ? 'a' : 'p');
    want += line;
  }
  SetModified(drive_c() + "/BIG", Utc(1994, 1, 5, 15, 4));
  std::string listing = Listing("C:\\BIG");
  auto lines = LinesOf(listing);
  ASSERT_EQ(lines.size(), 4u + 2u + 1000u + 1u);
  std::string entries;
  // Starts after the four heading lines and the two dot entries and stops before the summary,
  // leaving just the 1000 files to compare in one piece.
  for (std::size_t i = 6; i + 1 < lines.size(); ++i) entries += lines[i] + "\r\n";
  EXPECT_EQ(entries, want);
  EXPECT_EQ(lines.back().substr(0, 18), "     1002 File(s) ");
}

TEST_F(DoscmdEndToEnd, NamesAreResolvedBlindToCaseAndShownInDosForm) {
  // Covers slashes of both kinds, doubled and trailing ones, ".." after a folder and ".." above
  // the root, which stays at the root. C:FILES without a slash is found below the drive's root.
  for (const char* path : {"c:/files", "C:\\Files\\", "c:\\\\FILES//", "C:\\FILES\\GAMES\\..",
                           "C:\\..\\..\\FILES", "C:FILES", "..\\c\\files"}) {
    std::string listing = Listing(path);
    std::string want = kFilesListing;
    if (std::string_view(path) == "..\\c\\files") {
      // A name without a drive is relative to the current directory and
      // shown on drive C with its host folders.
      std::string form = "C:" + std::filesystem::canonical(drive_c()).string() + "/FILES";
      std::replace(form.begin(), form.end(), '/', '\\');
      form = Upper(form);
      // Replaces the 8 characters of C:\FILES in the heading only; the entries below must be the
      // same by whichever path the folder is reached.
      want.replace(want.find("C:\\FILES"), 8, form);
    }
    SCOPED_TRACE(path);
    ExpectListing(listing, want, 6);
  }
}

constexpr const char* kRootListing =
    "\r\n"
    " Volume in drive C has no label\r\n"
    " Directory of  C:\\\r\n"
    "\r\n"
    "FILES        <DIR>     11-12-92   1:14p\r\n"
    "ROOT     TXT        1   7-04-99  11:59p\r\n";

// The last path climbs one level above the root and must still give the root's listing, with two
// entries and no "." or "..".
TEST_F(DoscmdEndToEnd, ADriveRootHasNoDotEntries) {
  for (const char* path : {"C:", "C:\\", "c:/", "C:\\FILES\\..\\.."}) {
    SCOPED_TRACE(path);
    ExpectListing(Listing(path), kRootListing, 2);
  }
}

TEST_F(DoscmdEndToEnd, WithoutAPathListsTheCurrentDirectoryWithTheNewOutputFile) {
  WriteFile(system_dir() + "/system.bbs", "area");
  SetModified(system_dir() + "/system.bbs", Utc(1994, 1, 5, 15, 4));
  RunResult run = Doscmd({"/c", "DIR", ">", "~~~~~~~~.~~~"});
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  auto lines = LinesOf(ReadFile(system_dir() + "/~~~~~~~~.~~~"));
  // Four heading lines, the two dot entries, SYSTEM.BBS, the output file and the summary. The
  // stamps of the dot entries and of the output file depend on when the test runs, so only their
  // beginnings are compared.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], " Volume in drive C has no label");
  EXPECT_EQ(lines[4].substr(0, 18), ".            <DIR>");
  EXPECT_EQ(lines[5].substr(0, 18), "..           <DIR>");
  EXPECT_EQ(lines[6], "SYSTEM   BBS        4   1-05-94   3:04p");
  // The output file exists, empty, while the folder is read, as under DOS.
  EXPECT_EQ(lines[7].substr(0, 21), "~~~~~~~~ ~~~        0");
  EXPECT_EQ(lines[7].size(), 39u);
  EXPECT_EQ(lines[8].substr(0, 18), "        4 File(s) ");
}

TEST_F(DoscmdEndToEnd, OutputIsTruncatedAndANewOneGetsTheUpperCaseName) {
  // The old file is far longer than the new listing, so without truncation some of its x bytes
  // would remain after the summary.
  WriteFile(system_dir() + "/list.txt", std::string(5000, 'x'));
  RunResult run = Doscmd({"/C", "dir", "C:\\FILES", ">", "LIST.TXT"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  ExpectListing(ReadFile(system_dir() + "/list.txt"), kFilesListing, 6);
  // The output must go into the existing list.txt, not into a second file that differs only in
  // case.
  EXPECT_FALSE(FileExists(system_dir() + "/LIST.TXT"));

  // Matched blind to case on the way; the new file itself in upper case.
  run = Doscmd({"/C", "dir", "C:\\", ">", "c:\\files\\games\\out.lst"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  ExpectListing(ReadFile(drive_c() + "/FILES/games/OUT.LST"), kRootListing, 2);
}

// A file counts as no folder, both as the last part of the path and in the middle of it. The
// heading is still written, with the path in upper case, before "File not found".
TEST_F(DoscmdEndToEnd, APathNamingNoFolderIsFileNotFound) {
  struct Case {
    const char* path;
    const char* form;
  } cases[] = {
      {"C:\\NOWHERE", "C:\\NOWHERE"},
      {"c:\\files\\chess.zip", "C:\\FILES\\CHESS.ZIP"},
      {"C:\\FILES\\CHESS.ZIP\\SUB", "C:\\FILES\\CHESS.ZIP\\SUB"},
      {"C:\\NO\\WHERE", "C:\\NO\\WHERE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Listing(c.path, 1), std::string("\r\n Volume in drive C has no label\r\n"
                                              " Directory of  ") +
                                      c.form + "\r\n\r\nFile not found\r\n")
        << c.path;
  }
}

TEST_F(DoscmdEndToEnd, AnInvalidDriveIsAllTheListingSays) {
  EXPECT_EQ(Listing("Q:\\FILES", 1), "Invalid drive specification\r\n");
  EXPECT_EQ(Listing("q:", 1), "Invalid drive specification\r\n");

  // Output on an invalid drive: nothing to write into, the screen says it.
  RunResult run = Doscmd({"/C", "dir", "C:\\FILES", ">", "Q:\\LIST.TXT"});
  EXPECT_EQ(run.exit_status, 1);
  // The message goes to the screen with a plain line feed, whereas the same text inside a listing
  // ends in CR LF.
  EXPECT_EQ(run.output, "Invalid drive specification\n");
}

TEST_F(DoscmdEndToEnd, AnOutputThatCannotBeCreatedIsReported) {
  // The folder to be listed exists; only the folder for the output is missing, so the error can
  // come from nothing but creating the file.
  RunResult run = Doscmd({"/C", "dir", "C:\\FILES", ">", "C:\\NOWHERE\\LIST.TXT"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, "File creation error\n");
}

TEST_F(DoscmdEndToEnd, AnythingElseIsABadCommand) {
  // Each row breaks one part of the accepted form: no arguments, no output, no ">" before the
  // output name, a path split by a blank, another command, or no /C.
  std::vector<std::string> bad[] = {
      {},
      {"/C", "dir", "C:\\FILES"},
      {"/C", "dir", "C:\\FILES", "LIST.TXT"},
      {"/C", "dir", "C:\\MY", "FILES", ">", "LIST.TXT"},
      {"/C", "copy", "C:\\FILES", ">", "LIST.TXT"},
      {"dir", "C:\\FILES", ">", "LIST.TXT"},
  };
  for (const auto& arguments : bad) {
    RunResult run = Doscmd(arguments);
    EXPECT_EQ(run.exit_status, 1) << arguments.size();
    EXPECT_EQ(run.output, "Bad command or file name\n");
    // A refused command must not have created its output file, so the form is checked before
    // anything is opened.
    EXPECT_FALSE(FileExists(system_dir() + "/LIST.TXT"));
  }
}

}  // namespace
}  // namespace quorvell::testing
