// quorvell-check on real folder trees: its report on the sample board and on
// boards made of the real listings, line by line; that it predicts what a /B
// run then adds; the areas where a run would stop; and a board tree that is
// byte for byte and stamp for stamp the same after a check.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/dir/dir_listing.h"
#include "support/board.h"
#include "support/final_screens.h"
#include "support/real_listings.h"
#include "support/robust_checks.h"
#include "support/sample_board.h"
#include "support/upper_case.h"

namespace quorvell::testing {
namespace {

// Everything about a tree a change would show in: each entry's path, kind,
// mode, size, modification time and, for files, a hash of the bytes.
std::string TreeState(const std::string& root) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat info;
    if (lstat(entry.path().c_str(), &info) != 0) continue;
    std::string line = std::filesystem::relative(entry.path(), root).string() + " " +
                       std::to_string(info.st_mode) + " " + std::to_string(info.st_size) + " " +
                       std::to_string(info.st_mtim.tv_sec) + "." +
                       std::to_string(info.st_mtim.tv_nsec) + " " +
                       std::to_string(info.st_ctim.tv_sec) + "." +
                       std::to_string(info.st_ctim.tv_nsec);
    if (S_ISREG(info.st_mode))
      line += " " + std::to_string(std::hash<std::string>{}(ReadFile(entry.path().string())));
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  std::string state;
  for (const std::string& line : entries) state += line + "\n";
  return state;
}

TEST(Check, TheSampleBoardsReportAndWhatTheRunThenAdds) {
  Board board;
  MakeSampleBoard(board);
  RunResult check = board.RunCheck();
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.errors, board.CheckSettingLines());
  EXPECT_EQ(TextLines(check.output),
            (std::vector<std::string>{
                "area 0: C:\\FILES\\UPLOADS",
                "  new: CHESS.ZIP, not listed",
                "  new: README, not listed",
                "  new: TETRIS.ARC, not listed",
                "  not-dos: \"A long file name.txt\" is no DOS name, so DOS programs do not see it",
                "area 1: C:\\FILES\\GAMES\\",
                "area 5: ..\\c\\FILES\\UTILS",
                "  new: ARJ.EXE, not listed",
                "  unended: the last line has no line end",
                "3 areas checked, 1 with an empty path, 96 without configuration files: "
                "6 findings, 4 files a /B run would add",
            }));

  // The run adds what the check said, and a second check finds nothing new.
  EXPECT_EQ(board.RunQuorv({"/B"}).output, SummaryScreen(3, 4));
  RunResult again = board.RunCheck();
  EXPECT_EQ(again.exit_status, 1);
  EXPECT_EQ(TextLines(again.output),
            (std::vector<std::string>{
                "area 0: C:\\FILES\\UPLOADS",
                "  not-dos: \"A long file name.txt\" is no DOS name, so DOS programs do not see it",
                "area 1: C:\\FILES\\GAMES\\",
                "area 5: ..\\c\\FILES\\UTILS",
                "3 areas checked, 1 with an empty path, 96 without configuration files: "
                "1 finding, 0 files a /B run would add",
            }));
}

TEST(Check, ACheckChangesNothingOnTheBoard) {
  Board board;
  MakeSampleBoard(board);
  // Also a listing with an end-of-file mark and an unended line, which a run
  // would mend, and a system folder that is an area of its own.
  board.PutFile("FILES/UPLOADS/FILES.BBS", "GOLF.ZIP     golf\r\n\x1a" "NOTES.TXT    x\x1a");
  board.SetAreaPath(9, ".");
  WriteFile(board.system_dir() + "/FILES.BBS", "");
  std::string before = TreeState(board.root());
  RunResult check = board.RunCheck();
  EXPECT_EQ(check.exit_status, 1) << check.errors;
  EXPECT_EQ(TreeState(board.root()), before);
  EXPECT_FALSE(FileExists(board.system_dir() + "/~~~~~~~~.~~~"));
}

TEST(Check, ASystemFolderThatIsAnAreaListsTheRunsListingFile) {
  Board board;
  board.SetAreaPath(0, ".");
  WriteFile(board.system_dir() + "/FILES.BBS", "SYSTEM.BBS   the area's record\r\n");
  RunResult check = board.RunCheck();
  EXPECT_EQ(TextLines(check.output),
            (std::vector<std::string>{
                "area 0: .",
                "  new: ~~~~~~~~.~~~, not listed",
                "1 area checked, 0 with empty paths, 99 without configuration files: "
                "1 finding, 1 file a /B run would add",
            }));
  EXPECT_FALSE(FileExists(board.system_dir() + "/~~~~~~~~.~~~"));
  // The run lists the file it made for the listing, and appends it.
  EXPECT_EQ(board.RunQuorv({"/B"}).output, SummaryScreen(1, 1));
  EXPECT_EQ(ReadFile(board.system_dir() + "/FILES.BBS"),
            "SYSTEM.BBS   the area's record\r\n~~~~~~~~.~~~ " + std::string(kBatchDescription) +
                "\r\n");
  EXPECT_EQ(board.RunCheck().exit_status, 0);
}

TEST(Check, ACleanBoardExitsZeroAndNoBoardExitsTwo) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "GOLF.ZIP     golf\r\n");
  board.PutFile("FILES/GOLF.ZIP");
  RunResult clean = board.RunCheck();
  EXPECT_EQ(clean.exit_status, 0);
  EXPECT_EQ(clean.output,
            "area 0: C:\\FILES\n"
            "1 area checked, 0 with empty paths, 99 without configuration files: 0 findings, "
            "0 files a /B run would add\n");

  Board empty;
  RunResult none = empty.RunCheck();
  EXPECT_EQ(none.exit_status, 2);
  EXPECT_EQ(none.output,
            "0 areas checked, 0 with empty paths, 100 without configuration files: 0 findings, "
            "0 files a /B run would add\n");
  EXPECT_EQ(none.errors,
            empty.CheckSettingLines() +
            "quorvell-check: no area configuration file (SYSTEM.BBS, SYSTEM1.BBS to "
            "SYSTEM99.BBS) in the current folder: run quorvell-check in the board's system "
            "folder\n");
}

TEST(Check, WhereARunWouldStopTheCheckSaysSoAndGoesOn) {
  Board board;
  board.SetAreaPath(0, "C:\\NOLIST");  // a folder without FILES.BBS
  board.PutFile("NOLIST/NEW.ZIP");
  board.SetAreaPath(1, "D:\\FILES");  // a drive that is not mapped
  board.SetAreaRecord(2, std::string(100, 'x'));  // too short for a path
  board.SetAreaPath(3, "C:\\MISSING");  // no such folder
  board.SetAreaPath(4, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  board.PutFile("FILES/LAST.ZIP");
  // More keys than a key text holds, with LF line ends: the check reads as
  // far as the run would. (No line names a DOS file, so none is gone.)
  std::string full;
  for (int i = 0; i < 3000; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "F%07d.LONG x\n", i);
    full += line;
  }
  board.SetAreaPath(5, "C:\\FULL");
  board.PutFile("FULL/FILES.BBS", full);
  RunResult check = board.RunCheck();
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(TextLines(check.output),
            (std::vector<std::string>{
                "area 0: C:\\NOLIST",
                "  missing: there is no FILES.BBS, so a /B run stops here with \"Can't find "
                "C:\\NOLIST\\FILES.BBS\": create it, empty",
                "area 1: D:\\FILES",
                "  drive: drive D: is not mapped: set QUORVELL_DRIVE_D to its host folder",
                "  stop: a /B run stops here with \"Can't find D:\\FILES\\FILES.BBS\"",
                "area 2",
                "  stop: a /B run stops here with \"Error Number 5 has occurred during the "
                "CREATE FILEDIR$ routine!\": the record is 100 bytes long and ends before the "
                "path's field at offset 164: make the record again (AREA RECORDS in "
                "quorv200(1))",
                "area 3: C:\\MISSING",
                "  stop: a /B run stops here with \"Error Number 76 has occurred during the "
                "OPEN FILES.BBS routine!\": no such folder: correct the area's path in its "
                "record, or create its folder",
                "area 4: C:\\FILES",
                "  new: LAST.ZIP, not listed",
                "area 5: C:\\FULL",
                "  stop: a /B run stops here with \"Error Number 14 has occurred during the "
                "OPEN FILES.BBS routine!\"",
                "  lf: 2521 lines of 2521 end in LF alone, which DOS programs do not take for a "
                "line end: save it with CR LF line ends",
                "  keys: the key text is full at line 2521 (name line 2521), so runs stop at "
                "this area: move files to another area",
                "6 areas checked, 0 with empty paths, 94 without configuration files: "
                "9 findings, 1 file a /B run would add",
            }));
  // The run indeed stops at the first of them.
  EXPECT_EQ(board.RunQuorv({"/B"}).output, CantFindScreen("C:\\NOLIST\\FILES.BBS"));
}

TEST(Check, WhatIsWrongInAListing) {
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS",
                "ONE.ZIP      first\r\n"
                "TWO.ZIP  1-05-94 second\r\n"
                "ONE.ZIP      listed again\r\n"
                "\x1a"
                "THREE.ZIP    hidden from DOS readers\n"
                "GONE.ZIP     not there\r\n"
                "ONE.ZIP      a third time");
  for (const char* name : {"ONE.ZIP", "TWO.ZIP", "THREE.ZIP", "four.zip", "FOUR.ZIP",
                           "long name.zip"})
    board.PutFile(std::string("FILES/") + name);
  RunResult check = board.RunCheck();
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(TextLines(check.output),
            (std::vector<std::string>{
                "area 0: C:\\FILES",
                "  new: FOUR.ZIP, not listed",
                // One blank after the name: its key is not in the 13 columns, but
                // the line's first word names it, as board software reads it.
                "  listed: TWO.ZIP, listed in line 2 as \"TWO.ZIP  1-05\", which is not its key "
                "\"TWO.ZIP      \"; the line's first word names it, so a run adds nothing",
                "  twice: ONE.ZIP, listed in lines 1, 3 and 7",
                "  gone: GONE.ZIP, listed in line 6, is not in the folder",
                "  lf: 1 line of 7 ends in LF alone, which DOS programs do not take for a line "
                "end: save it with CR LF line ends",
                "  mark: an end-of-file mark (byte 26) ends line 4 and hides the 3 lines after "
                "it from programs that stop reading there: remove the mark",
                "  unended: the last line has no line end",
                "  not-dos: \"four.zip\" differs from \"FOUR.ZIP\" only in case, so DOS programs "
                "see only the one",
                "  not-dos: \"long name.zip\" is no DOS name, so DOS programs do not see it",
                "1 area checked, 0 with empty paths, 99 without configuration files: "
                "9 findings, 1 file a /B run would add",
            }));
}

// The report the rules give for an area holding `files` beside `listing`,
// worked out here from the listing's lines, for comparison with the check's.
std::vector<std::string> ExpectedAreaReport(const std::string& header, const std::string& listing,
                                            std::vector<std::string> files) {
  files.push_back("FILES.BBS");
  std::vector<std::string> report{header};
  std::vector<std::string> lines = SplitLines(listing);
  std::string key_text;
  std::map<std::string, std::vector<std::size_t>> listed;  // DOS name -> line numbers
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == ' ' || line[0] == '-') continue;
    key_text += Upper(line.substr(0, 13));
    std::string name = Upper(line.substr(0, line.find_first_of(" \t")));
    if (name.ends_with('.')) name.pop_back();
    if (IsDosShortName(name)) listed[name].push_back(i + 1);
  }
  // DIR's order: base name, then extension.
  std::vector<std::pair<std::string, std::string>> visible;
  std::set<std::string> in_folder;
  for (const std::string& file : files) {
    if (!IsDosShortName(file)) continue;
    std::string name = Upper(file);
    std::size_t dot = name.find('.');
    visible.emplace_back(name.substr(0, dot), dot == std::string::npos ? "" : name.substr(dot + 1));
    in_folder.insert(name);
  }
  std::sort(visible.begin(), visible.end());
  // What a run appends, then what it passes over because a line's first
  // word names the file, each in DIR's order.
  std::vector<std::string> listed_by_word;
  for (const auto& [base, extension] : visible) {
    std::string name = extension.empty() ? base : base + "." + extension;
    std::string key = NameKey(base + "." + extension);
    if (key_text.find(key) != std::string::npos || name == "FILES.BBS") continue;
    auto line = listed.find(name);
    if (line == listed.end()) {
      report.push_back("  new: " + name + ", not listed");
    } else {
      std::size_t number = line->second.front();
      listed_by_word.push_back("  listed: " + name + ", listed in line " + std::to_string(number) +
                               " as \"" + lines[number - 1].substr(0, 13) +
                               "\", which is not its key \"" + key +
                               "\"; the line's first word names it, so a run adds nothing");
    }
  }
  report.insert(report.end(), listed_by_word.begin(), listed_by_word.end());
  std::vector<std::pair<std::size_t, std::string>> gone;
  for (const auto& [name, numbers] : listed)
    if (!in_folder.contains(name))
      gone.emplace_back(numbers.front(), "  gone: " + name + ", listed in line " +
                                             std::to_string(numbers.front()) +
                                             ", is not in the folder");
  std::sort(gone.begin(), gone.end());
  for (const auto& [number, line] : gone) report.push_back(line);
  std::vector<std::string> hidden;
  for (const std::string& file : files)
    if (!IsDosShortName(file))
      hidden.push_back("  not-dos: \"" + file + "\" is no DOS name, so DOS programs do not see it");
  std::sort(hidden.begin(), hidden.end());
  report.insert(report.end(), hidden.begin(), hidden.end());
  return report;
}

TEST(Check, BoardsOfRealListingsAreReportedLineByLineAndTheRunAgrees) {
  Board board;
  // The live file area beside the files that lay beside it.
  const std::string bfds = RealListing("bfds-FILES.BBS");
  std::vector<std::string> bfds_files;
  for (const std::string& name : SplitLines(RealListing("bfds-folder.txt")))
    if (!name.empty()) bfds_files.push_back(name);
  board.SetAreaPath(0, "C:\\BFDS");
  board.PutFile("BFDS/FILES.BBS", bfds);
  for (const std::string& name : bfds_files) board.PutFile("BFDS/" + name);
  // The documentation area, saved with LF line ends, with its files and two
  // it does not list.
  const std::string docs = RealListing("superhackerdocs-FILES.BBS");
  std::vector<std::string> docs_files = ListedFiles(docs);
  docs_files.push_back("UNLISTED.ZIP");
  docs_files.push_back("extra.txt");
  board.SetAreaPath(1, "C:\\DOCS");
  board.PutFile("DOCS/FILES.BBS", docs);
  for (const std::string& name : docs_files) board.PutFile("DOCS/" + name);
  // The door game's blurb, in an otherwise empty folder.
  const std::string door = RealListing("edandd-FILES.BBS");
  board.SetAreaPath(2, "C:\\DOOR");
  board.PutFile("DOOR/FILES.BBS", door);

  std::vector<std::string> expected = ExpectedAreaReport("area 0: C:\\BFDS", bfds, bfds_files);
  std::vector<std::string> docs_report = ExpectedAreaReport("area 1: C:\\DOCS", docs, docs_files);
  docs_report.push_back("  lf: 131 lines of 131 end in LF alone, which DOS programs do not take "
                        "for a line end: save it with CR LF line ends");
  std::vector<std::string> door_report = ExpectedAreaReport("area 2: C:\\DOOR", door, {});
  expected.insert(expected.end(), docs_report.begin(), docs_report.end());
  expected.insert(expected.end(), door_report.begin(), door_report.end());
  long new_files = std::count_if(expected.begin(), expected.end(),
                                 [](const std::string& line) { return line.starts_with("  new: "); });
  long findings = std::count_if(expected.begin(), expected.end(),
                                [](const std::string& line) { return line.starts_with("  "); });
  long listed_by_word = std::count_if(expected.begin(), expected.end(), [](const std::string& line) {
    return line.starts_with("  listed: ");
  });
  // The counts the listings are known for: each area's unlisted files are
  // new (two each); the 203 names of the live area whose 13 columns are no
  // key and the seven names of the documentation area without their full
  // stop are listed by their first words.
  EXPECT_EQ(new_files, 2 + 2);
  EXPECT_EQ(listed_by_word, 203 + 7);
  expected.push_back("3 areas checked, 0 with empty paths, 97 without configuration files: " +
                     std::to_string(findings) + " findings, " + std::to_string(new_files) +
                     " files a /B run would add");

  RunResult check = board.RunCheck();
  EXPECT_EQ(check.exit_status, 1);
  EXPECT_EQ(check.errors, board.CheckSettingLines());
  std::vector<std::string> got = TextLines(check.output);
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "", i < expected.size() ? expected[i] : "")
        << "line " << i + 1;

  // A /B run appends exactly the files the check named, in its order.
  RunResult run = board.RunQuorv({"/B"});
  EXPECT_EQ(run.output, SummaryScreen(3, static_cast<int>(new_files)));
  std::vector<std::string> appended;
  for (const auto& [area, listing] : {std::pair{"BFDS", bfds}, std::pair{"DOCS", docs}}) {
    std::vector<std::string> gained;
    EXPECT_TRUE(GainedWholeBatchLines(listing, ReadFile(board.drive_c() + "/" + area + "/FILES.BBS"),
                                      &gained));
    for (const std::string& key : gained) {
      std::string name = key.substr(0, key.find_last_not_of(' ') + 1);
      if (name.ends_with('.')) name.pop_back();
      appended.push_back(name);
    }
  }
  std::vector<std::string> predicted;
  for (const std::string& line : got)
    if (line.starts_with("  new: ")) predicted.push_back(line.substr(7, line.find(',') - 7));
  EXPECT_EQ(appended, predicted);
  EXPECT_EQ(board.RunCheck().output.find("  new: "), std::string::npos);
  // And a second run adds nothing.
  EXPECT_EQ(board.RunQuorv({"/B"}).output, SummaryScreen(3, 0));
}

}  // namespace
}  // namespace quorvell::testing
