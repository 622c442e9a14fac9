/*
 * Pins the listing text to the exact column, from single entry and summary lines up to whole
 * listings with their CR LF ends. Small builders make entries with a common default stamp, so a
 * case spells out only what it is about. Some lines are also fed to NameKeyOfDirLine, which ties
 * the layout written here to the code that reads it back. The name filter and the sort are tested
 * apart from the text, through the entries that VisibleEntries returns.
 */
#include "platform/dir/dir_listing.h"

#include <gtest/gtest.h>

#include "listing/dir_line.h"

namespace quorvell {
namespace {

// The stamp is year, month, day, hour, minute, so the default prints as " 1-05-94   3:04p".
FolderEntry File(std::string name, std::uint64_t size, DosStamp stamp = {1994, 1, 5, 15, 4}) {
  return FolderEntry{std::move(name), size, stamp, false};
}

FolderEntry Folder(std::string name, DosStamp stamp = {1994, 1, 5, 15, 4}) {
  return FolderEntry{std::move(name), 0, stamp, true};
}

std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

// The width is 8 for the base, a blank, 3 for the extension, 9 for the size or the folder mark, 2
// blanks and 16 for the stamp: 39 in all. Hours are taken modulo 12 with 0 shown as 12, so hour 0
// gives 12:00a and hour 12 gives 12:00p.
TEST(DirEntryLine, ColumnsOfFilesFoldersDatesAndTimes) {
  struct Case {
    FolderEntry entry;
    std::string line;
  } cases[] = {
      {File("CHESS.ZIP", 12345), "CHESS    ZIP    12345   1-05-94   3:04p"},
      {File("README", 0), "README              0   1-05-94   3:04p"},
      {File("ABCDEFGH.TXT", 999999999), "ABCDEFGH TXT999999999   1-05-94   3:04p"},
      {File("A.B", 1), "A        B          1   1-05-94   3:04p"},
      {Folder("GAMES"), "GAMES        <DIR>      1-05-94   3:04p"},
      {Folder("."), ".            <DIR>      1-05-94   3:04p"},
      {Folder(".."), "..           <DIR>      1-05-94   3:04p"},
      {Folder("OLD.DIR"), "OLD      DIR <DIR>      1-05-94   3:04p"},
      // Midnight and noon, the last minute of the day, two-digit months.
      {File("X", 1, {1991, 12, 31, 0, 0}), "X                   1  12-31-91  12:00a"},
      {File("X", 1, {1991, 10, 9, 12, 0}), "X                   1  10-09-91  12:00p"},
      {File("X", 1, {1991, 1, 1, 23, 59}), "X                   1   1-01-91  11:59p"},
      {File("X", 1, {1991, 1, 1, 11, 59}), "X                   1   1-01-91  11:59a"},
      {File("X", 1, {1991, 1, 1, 1, 7}), "X                   1   1-01-91   1:07a"},
      {File("X", 1, {1991, 1, 1, 13, 7}), "X                   1   1-01-91   1:07p"},
      // The century is not shown.
      {File("X", 1, {2005, 6, 30, 9, 30}), "X                   1   6-30-05   9:30a"},
      {File("X", 1, {2000, 6, 30, 9, 30}), "X                   1   6-30-00   9:30a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryLine(c.entry), c.line) << c.entry.name;
    EXPECT_EQ(EntryLine(c.entry).size(), kEntryLineWidth) << c.entry.name;
  }
}

// 4294967296 has ten digits, so it takes one column more than the field and the line grows to 40.
// No digit is dropped, but the stamp moves one column to the right.
TEST(DirEntryLine, SizeAboveNineDigitsWidensTheLine) {
  EXPECT_EQ(EntryLine(File("BIG.ISO", 4294967296)),
            "BIG      ISO4294967296   1-05-94   3:04p");
}

// The expected keys are 13 characters wide, padded with blanks, and a name without an extension
// keeps its full stop. Folder lines must give no key, the dot entries included.
TEST(DirEntryLine, TheProgramReadsTheKeyOrSkipsTheLine) {
  struct Case {
    FolderEntry entry;
    std::optional<Text> key;
  } cases[] = {
      {File("FOO.ZIP", 7), "FOO.ZIP      "},
      {File("README", 7), "README.      "},
      {File("ABCDEFGH.TXT", 7), "ABCDEFGH.TXT "},
      {File("~~~~~~~~.~~~", 0), "~~~~~~~~.~~~ "},
      {Folder("GAMES"), std::nullopt},
      {Folder("."), std::nullopt},
      {Folder(".."), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NameKeyOfDirLine(EntryLine(c.entry)), c.key) << c.entry.name;
}

TEST(DirSummaryLine, CountsAndFreeBytesInTheirColumns) {
  EXPECT_EQ(SummaryLine(5, 1234567), "        5 File(s)   1234567 bytes free");
  EXPECT_EQ(SummaryLine(0, 0), "        0 File(s)         0 bytes free");
  EXPECT_EQ(SummaryLine(12, 85674930176), "       12 File(s) 85674930176 bytes free");
  // The counts run up to 999999999, the largest that fits nine columns; with one digit more, " Fi"
  // would no longer start at column 9.
  for (std::uint64_t count : {0ull, 1ull, 99999ull, 999999999ull}) {
    std::string line = SummaryLine(count, 1);
    EXPECT_EQ(line.substr(9, 3), " Fi") << line;
    // The program passes over the summary instead of taking it for a file.
    EXPECT_EQ(NameKeyOfDirLine(line), std::nullopt) << line;
  }
}

// The bytes above 0x7f check that a character is made unsigned before it indexes the table; as a
// signed char, \xe9 would be a negative index. "A." fails because a full stop must be followed by
// an extension, and ".profile" because its base is empty.
TEST(DosShortNames, WhatDosCouldStore) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"A", true},           {"ABCDEFGH", true},     {"ABCDEFGH.TXT", true},
      {"chess.zip", true},   {"~~~~~~~~.~~~", true}, {"A-B_C!#$.%&'", true},
      {"(1)@^`{}.~", true},  {"A.B", true},
      {"ABCDEFGHI", false},  {"A.BCDE", false},      {"", false},
      {".", false},          {"..", false},          {".profile", false},
      {"A.", false},         {"A.B.C", false},       {"A B", false},
      {"A\tB", false},       {"A\x7f", false},       {"\xe9t\xe9", false},
      {"caf\xc3\xa9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDosShortName(c.name), c.valid) << c.name;
  // Each character is tried in the base and in the extension, which are checked separately. The
  // blank and the full stop are missing here because the table above covers them.
  for (char forbidden : std::string("\"/\\[]:|<>+=;,*?")) {
    EXPECT_FALSE(IsDosShortName(std::string("A") + forbidden)) << forbidden;
    EXPECT_FALSE(IsDosShortName(std::string("A.") + forbidden)) << forbidden;
  }
}

TEST(VisibleDirEntries, FilteredUpperCasedSortedByBaseThenExtension) {
  std::vector<FolderEntry> host = {
      File("zeta.txt", 1), File("Alpha", 2),     File("A-B.C", 3),
      File("A.B", 4),      Folder("games"),      File("long file name.txt", 5),
      File("A.A", 6),      File(".hidden", 7),   File("README.TOOLONG", 8),
  };
  // A.B comes before A-B.C because the base is padded with NULs to 8, and NUL sorts below "-".
  // Comparing the plain names would reverse them, since "-" sorts below the full stop. Three of
  // the nine host names are no DOS names and drop out.
  EXPECT_EQ(Names(VisibleEntries(host)),
            (std::vector<std::string>{"A.A", "A.B", "A-B.C", "ALPHA", "GAMES", "ZETA.TXT"}));
}

// The shown names are upper-cased, so only the size or the folder flag tells which spelling was
// kept. Upper-case letters come first in byte order: the file GAMES wins over the folder games,
// and README over ReadMe and readme.
TEST(VisibleDirEntries, CaseVariantsListedOnceAsTheFirstInByteOrder) {
  std::vector<FolderEntry> host = {File("readme", 1), File("ReadMe", 2), File("README", 3),
                                Folder("games"), File("GAMES", 4)};
  auto visible = VisibleEntries(host);
  ASSERT_EQ(Names(visible), (std::vector<std::string>{"GAMES", "README"}));
  EXPECT_FALSE(visible[0].is_folder);
  EXPECT_EQ(visible[0].size, 4u);
  EXPECT_EQ(visible[1].size, 3u);

  // Without an upper-case spelling, the smallest variant in byte order.
  auto mixed = VisibleEntries({File("readMe", 1), File("Readme", 2), File("rEADME", 3)});
  ASSERT_EQ(mixed.size(), 1u);
  // "Readme" wins on its first letter, as "R" is 0x52 and "r" is 0x72.
  EXPECT_EQ(mixed[0].size, 2u);
}

TEST(DirListingText, BelowARootDotEntriesComeFirstAndAreCounted) {
  FolderListing listing;
  listing.drive = 'C';
  listing.dos_form = "C:\\FILES\\GAMES";
  // The names "x" and "y" must not show up in the text: ListingText puts "." and ".." in their
  // place and keeps the stamps. The count of 4 is these two plus A and B.ZIP; the long name is
  // neither shown nor counted.
  listing.self = Folder("x", {1993, 2, 3, 4, 5});
  listing.parent = Folder("y", {1992, 11, 12, 13, 14});
  listing.host_entries = {File("b.zip", 10), Folder("a"), File("Long Name.zip", 1)};
  listing.free_bytes = 123456;
  EXPECT_EQ(ListingText(listing),
            "\r\n"
            " Volume in drive C has no label\r\n"
            " Directory of  C:\\FILES\\GAMES\r\n"
            "\r\n"
            ".            <DIR>      2-03-93   4:05a\r\n"
            "..           <DIR>     11-12-92   1:14p\r\n"
            "A            <DIR>      1-05-94   3:04p\r\n"
            "B        ZIP       10   1-05-94   3:04p\r\n"
            "        4 File(s)    123456 bytes free\r\n");
}

TEST(DirListingText, ADriveRootHasNoDotEntries) {
  FolderListing listing;
  listing.drive = 'D';
  listing.dos_form = "D:\\";
  // This flag alone leaves out the dot entries; the length of dos_form is not looked at here.
  listing.at_drive_root = true;
  listing.free_bytes = 0;
  EXPECT_EQ(ListingText(listing),
            "\r\n Volume in drive D has no label\r\n Directory of  D:\\\r\n\r\n"
            "        0 File(s)         0 bytes free\r\n");
}

// A missing folder still gets the four header lines, while an invalid drive gets its message
// alone.
TEST(DirListingText, MissingFolderAndInvalidDrive) {
  EXPECT_EQ(NotFoundText('E', "E:\\NOWHERE"),
            "\r\n Volume in drive E has no label\r\n Directory of  E:\\NOWHERE\r\n\r\n"
            "File not found\r\n");
  EXPECT_EQ(InvalidDriveText(), "Invalid drive specification\r\n");
}

}  // namespace
}  // namespace quorvell
