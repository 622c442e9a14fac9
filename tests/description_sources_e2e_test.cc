// The description sources through the installed quorv200 and
// quorvell-check on a real folder tree: archives made by zip and by
// libarchive's writer holding DESC.SDI, FILE_ID.DIZ, both or neither, and a
// DESCRIPT.ION as DOS file managers write one; the exact FILES.BBS bytes,
// findings and log lines for each order of the sources.
#include <gtest/gtest.h>

#include "support/archives.h"
#include "support/board.h"
#include "support/final_screens.h"

namespace quorvell::testing {
namespace {

// Fills area 0 of a board with small archives and text files, runs quorv200 or quorvell-check
// under a chosen QUORVELL_DESCRIPTIONS list, and compares the listing, standard error and log with
// texts spelled out here. SetUp writes the uploads beside an empty FILES.BBS before each fixture
// test, so the first run meets them as new files. Sources supplies the environment, while Line and
// More build the expected listing lines. The last test builds its own board around real
// FILE_ID.DIZ texts. Where no zip program is found, the tests are skipped.
constexpr char kFixed[] = "No description given at upload";

// Pads the name to the 13 columns before the description: BOTH.ZIP has 8 characters and gets 5
// blanks, DESCRIPT.ION has 12 and gets one. A key longer than 13 would be cut by the resize, so
// pass only 8.3 names.
std::string Line(std::string_view key, std::string_view text) {
  std::string line(key);
  line.resize(13, ' ');
  return line + std::string(text) + "\r\n";
}
// A continuation line starts with 13 blanks where a name would stand, which is how the program
// tells it from a line that lists a file.
std::string More(std::string_view text) { return std::string(13, ' ') + std::string(text) + "\r\n"; }

// A zip made by the zip program from `entries`, as an uploader makes one.
std::string ZipMadeByZip(const std::string& zip, const std::vector<ArchiveEntry>& entries) {
  // The entries are written flat into a scratch folder that is also zip's working directory, so
  // the archive stores bare names such as DESC.SDI with no folder in front.
  TempDir folder;
  std::vector<std::string> arguments = {"-q", "-X", "OUT.ZIP"};
  for (const ArchiveEntry& entry : entries) {
    WriteFile(folder.path() + "/" + entry.name, entry.content);
    // Arguments follow the order of the entries, which sets their order inside the archive;
    // BOTH.ZIP relies on it to hold its FILE_ID.DIZ first.
    arguments.push_back(entry.name);
  }
  RunOptions options;
  options.working_directory = folder.path();
  RunResult made = Run(zip, arguments, options);
  // Throwing stops the set-up at once with zip's own message; going on would only give a confusing
  // mismatch in the listing later.
  if (made.exit_status != 0) throw std::runtime_error("zip failed: " + made.errors);
  return ReadFile(folder.path() + "/OUT.ZIP");
}

// With an empty log name QUORVELL_LOG is not set here at all, which is different from setting it
// to an empty string.
RunOptions Sources(const std::string& sources, const std::string& log = {}) {
  RunOptions options;
  options.environment["QUORVELL_DESCRIPTIONS"] = sources;
  if (!log.empty()) options.environment["QUORVELL_LOG"] = log;
  return options;
}

class DescriptionSources : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string zip = OnPath("zip");
    // A skip in SetUp also keeps the test body from running, so no test goes on with half the
    // uploads in place.
    if (zip.empty()) GTEST_SKIP() << "the zip program is not installed";
    board_.SetAreaPath(0, "C:\\FILES");
    // The listing starts empty, so the expected FILES.BBS is made up of nothing but the lines the
    // run adds.
    board_.PutFile("FILES/FILES.BBS", "");
    Put("BOTH.ZIP", ZipMadeByZip(zip, {{"FILE_ID.DIZ", "From the DIZ\r\n"},
                                       {"DESC.SDI", "From the SDI\r\n"}}));
    Put("SDI.ZIP", ZipMadeByZip(zip, {{"CHESS.EXE", "MZ"}, {"DESC.SDI", "Chess, by its SDI\r\n"}}));
    Put("SDI.TGZ", MakeArchive(ArchiveFormat::kTarGz, {{"desc.sdi", "A tarball's SDI\n"}}));
    // DESC.SDI comes first here and FILE_ID.DIZ first in BOTH.ZIP. With both arrangements, a
    // program that took whichever entry it met first would fail one of the tests, since only the
    // order in the setting may decide.
    Put("SDIFIRST.7Z", MakeArchive(ArchiveFormat::kSevenZip,
                                   {{"DESC.SDI", "The 7z's SDI"}, {"FILE_ID.DIZ", "The 7z's DIZ"}}));
    Put("NEITHER.ZIP", ZipMadeByZip(zip, {{"README.TXT", "Read me"}}));
    // Neither this archive nor BYTE4.ZIP holds a description, so their texts can only come from
    // DESCRIPT.ION, through a quoted name and through a line cut at byte 4.
    Put("QUOTED.ZIP", MakeArchive(ArchiveFormat::kZip, {{"README", "x"}}));
    Put("BYTE4.ZIP", MakeArchive(ArchiveFormat::kZip, {{"README", "x"}}));
    // Not an archive, yet named in DESCRIPT.ION: the finding is still reported, but the later
    // source supplies the text. PLAIN.TXT is the counterpart that no source names, so it ends with
    // the fixed description.
    Put("WRAPPED.ARC", "Not an archive at all\r\n");
    Put("PLAIN.TXT", "Just text\r\n");
    // As file managers write it: lower-case and quoted names, a long name,
    // a byte 4 before a manager's own data, CR LF and LF lines.
    Put("DESCRIPT.ION",
        "neither.zip Described by DESCRIPT.ION\r\n"
        "\"Long Name With Blanks.zip\" A long name no DOS program sees\n"
        "\"quoted.zip\" A quoted DOS name\r\n"
        "Byte4.Zip Stops at byte 4\x04\xc2\x01 manager data\n"
        "both.zip Both, as DESCRIPT.ION has it\r\n"
        "wrapped.arc A description from DESCRIPT.ION long enough to wrap onto a second line\r\n");
  }

  void Put(const std::string& name, const std::string& bytes) {
    board_.PutFile("FILES/" + name, bytes);
  }
  // Reads the host's copy of the listing afresh on each call, so a text kept from before a run can
  // be compared with the one after it.
  std::string FilesBbs() const { return ReadFile(board_.drive_c() + "/FILES/FILES.BBS"); }

  Board board_;
};

TEST_F(DescriptionSources, AllThreeInTheirOrder) {
  std::string log = board_.root() + "/quorvell.log";
  // With descript last, DESCRIPT.ION is used only where the archive gave nothing: BOTH.ZIP has a
  // line there too, but its FILE_ID.DIZ wins.
  RunResult run = board_.RunQuorv({"/B"}, Sources("diz, sdi, descript", log));
  // One area and nine files added: SetUp puts ten files beside FILES.BBS, and DESCRIPT.ION is not
  // counted.
  EXPECT_EQ(run.output, SummaryScreen(1, 9));
  // DIR order: by name. DESCRIPT.ION is the area's own file, never added.
  EXPECT_EQ(FilesBbs(),
            Line("BOTH.ZIP", "From the DIZ") +
            Line("BYTE4.ZIP", "Stops at byte 4") +
            Line("NEITHER.ZIP", "Described by DESCRIPT.ION") +
            Line("PLAIN.TXT", kFixed) +
            Line("QUOTED.ZIP", "A quoted DOS name") +
            Line("SDI.TGZ", "A tarball's SDI") +
            Line("SDI.ZIP", "Chess, by its SDI") +
            Line("SDIFIRST.7Z", "The 7z's DIZ") +
            Line("WRAPPED.ARC", "A description from DESCRIPT.ION long enough to") +
            More("wrap onto a second line"));
  // Only the two files that are not archives are reported, in the order of the listing, and each
  // line ends with the source that stood in. An archive that merely lacks a description, such as
  // NEITHER.ZIP, gives no line.
  EXPECT_EQ(run.errors,
            "quorv200: C:\\FILES\\PLAIN.TXT is not an archive; the fixed description is used\n"
            "quorv200: C:\\FILES\\WRAPPED.ARC is not an archive; the description from "
            "DESCRIPT.ION is used\n");
  // The log names each description's source.
  std::string logged = ReadFile(log);
  // The "]: area 0: " in front and the line end behind pin the whole event, while whatever the log
  // writes before the bracket stays unchecked. Each event is searched for on its own, so their
  // order is not checked either.
  for (const char* event : {"added BOTH.ZIP (description: FILE_ID.DIZ)",
                            "added BYTE4.ZIP (description: DESCRIPT.ION)",
                            "added NEITHER.ZIP (description: DESCRIPT.ION)",
                            "added PLAIN.TXT (description: batch text)",
                            "added SDI.TGZ (description: DESC.SDI)",
                            "added SDI.ZIP (description: DESC.SDI)",
                            "added SDIFIRST.7Z (description: FILE_ID.DIZ)"})
    EXPECT_NE(logged.find(std::string("]: area 0: ") + event + "\n"), std::string::npos)
        << event << "\n" << logged;

  // The continuation line names no file: a second run adds nothing.
  std::string before = FilesBbs();
  // Were the line "wrap onto a second line" read as a name, or WRAPPED.ARC taken as unlisted
  // because of it, the count or the bytes would change here.
  RunResult again = board_.RunQuorv({"/B"}, Sources("diz, sdi, descript"));
  EXPECT_EQ(again.output, SummaryScreen(1, 0));
  EXPECT_EQ(FilesBbs(), before);
}

// The three settings also cover the ways to write the list: parted by a blank, parted by a comma,
// and in upper case. Where descript is not in the list, DESCRIPT.ION is an ordinary upload and
// gets the fixed description; an empty descript_ion marks the case where it must not be listed.
// SDIFIRST.7Z has no line in DESCRIPT.ION, so under "descript,diz" it falls through to its
// FILE_ID.DIZ.
TEST_F(DescriptionSources, OtherOrdersOtherWinners) {
  struct Case {
    const char* sources;
    std::string both, sdifirst, descript_ion;
  } cases[] = {
      {"sdi diz", Line("BOTH.ZIP", "From the SDI"), Line("SDIFIRST.7Z", "The 7z's SDI"),
       Line("DESCRIPT.ION", kFixed)},
      {"descript,diz", Line("BOTH.ZIP", "Both, as DESCRIPT.ION has it"),
       Line("SDIFIRST.7Z", "The 7z's DIZ"), ""},
      {"DIZ", Line("BOTH.ZIP", "From the DIZ"), Line("SDIFIRST.7Z", "The 7z's DIZ"),
       Line("DESCRIPT.ION", kFixed)},
  };
  for (const Case& c : cases) {
    // The cases share one board, so the listing is emptied again; otherwise the files added by the
    // case before would count as listed and keep their old descriptions.
    WriteFile(board_.drive_c() + "/FILES/FILES.BBS", "");
    RunResult run = board_.RunQuorv({"/B"}, Sources(c.sources));
    std::string written = FilesBbs();
    EXPECT_NE(written.find(c.both), std::string::npos) << c.sources << "\n" << written;
    EXPECT_NE(written.find(c.sdifirst), std::string::npos) << c.sources << "\n" << written;
    if (c.descript_ion.empty()) {
      // The line end in front ties the search to a name at the start of a line. Without it the
      // text "from DESCRIPT.ION long enough" in the line of WRAPPED.ARC would match. DESCRIPT.ION
      // could not be the first line, as BOTH.ZIP sorts before it.
      EXPECT_EQ(written.find("\nDESCRIPT.ION "), std::string::npos) << c.sources << "\n" << written;
    } else {
      EXPECT_NE(written.find(c.descript_ion), std::string::npos) << c.sources << "\n" << written;
    }
  }
}

// The check shows what each new file would be described as, and leaves
// DESCRIPT.ION out as the run does.
TEST_F(DescriptionSources, TheCheckShowsEachDescriptionAndItsFinding) {
  RunResult check = board_.RunCheck(Sources("diz, sdi, descript"));
  // New files and findings make the check end with 1, so this status is the expected result here
  // and not a failure to run.
  EXPECT_EQ(check.exit_status, 1) << check.errors;
  std::vector<std::string> shown;
  // Keeps only the two kinds of line under test, in the order printed, so the rest of the report
  // can change without breaking this test.
  for (const std::string& line : TextLines(check.output))
    if (line.starts_with("  new: ") || line.starts_with("  diz: ")) shown.push_back(line);
  // The findings come as a group before the new files, each group by name. A wrapped description
  // is shown as its separate lines, quoted and joined by " / ".
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "  diz: C:\\FILES\\PLAIN.TXT is not an archive; the fixed description is used",
                       "  diz: C:\\FILES\\WRAPPED.ARC is not an archive; the description from "
                       "DESCRIPT.ION is used",
                       "  new: BOTH.ZIP, not listed, described as \"From the DIZ\"",
                       "  new: BYTE4.ZIP, not listed, described as \"Stops at byte 4\"",
                       "  new: NEITHER.ZIP, not listed, described as \"Described by DESCRIPT.ION\"",
                       "  new: PLAIN.TXT, not listed, described as \"No description given at upload\"",
                       "  new: QUOTED.ZIP, not listed, described as \"A quoted DOS name\"",
                       "  new: SDI.TGZ, not listed, described as \"A tarball's SDI\"",
                       "  new: SDI.ZIP, not listed, described as \"Chess, by its SDI\"",
                       "  new: SDIFIRST.7Z, not listed, described as \"The 7z's DIZ\"",
                       "  new: WRAPPED.ARC, not listed, described as \"A description from "
                       "DESCRIPT.ION long enough to\" / \"wrap onto a second line\""}))
      << check.output;
  // The setting is echoed just as it was given, blanks and commas included, after the lines the
  // board's own settings cause.
  EXPECT_EQ(check.errors, board_.CheckSettingLines() +
                              "quorvell-check: setting QUORVELL_DESCRIPTIONS=diz, sdi, descript, "
                              "from the environment\n");
}

// Real FILE_ID.DIZ files (tests/data/real-diz) in zips made by zip: the
// text rules end to end, as the run writes them.
TEST(RealFileIdDiz, ComeOutCleanInTheListing) {
  std::string zip = OnPath("zip");
  if (zip.empty()) GTEST_SKIP() << "the zip program is not installed";
  Board board;
  board.SetAreaPath(0, "C:\\FILES");
  board.PutFile("FILES/FILES.BBS", "");
  // Reads from the source tree, so the test needs that tree at hand as well as the installed
  // programs.
  auto real = [](const char* name) {
    return ReadFile(SourceDir() + "/tests/data/real-diz/" + name);
  };
  board.PutFile("FILES/MINICOM.ZIP", ZipMadeByZip(zip, {{"FILE_ID.DIZ", real("minicom-FILE_ID.DIZ")}}));
  board.PutFile("FILES/SHRINKXM.ZIP",
                ZipMadeByZip(zip, {{"file_id.diz", real("shrinkxm-FILE_ID.DIZ")}}));
  board.PutFile("FILES/CEAN.ZIP", ZipMadeByZip(zip, {{"FILE_ID.DIZ", real("cean-FILE_ID.DIZ")}}));
  RunResult run = board.RunQuorv({"/B"}, Sources("diz"));
  // Three readable archives, each with its FILE_ID.DIZ, must give no finding; the entry name in
  // lower case in SHRINKXM.ZIP is no reason for one.
  EXPECT_EQ(run.errors, "");
  // The ruled lines are 43 bytes of C4, expected in the listing as the same single bytes and not
  // turned into another encoding.
  std::string rule(43, '\xc4');
  // The listing is in name order, not the order the files were put. Blanks at the start of a
  // continuation line belong to the text and follow the 13 of the margin, or the drawing in
  // CEAN.ZIP would fall out of shape. CEAN.ZIP and SHRINKXM.ZIP each take ten lines.
  EXPECT_EQ(ReadFile(board.drive_c() + "/FILES/FILES.BBS"),
            Line("CEAN.ZIP", "OOO  OOOO  OOOO   OOOOO  OOOOOO") +
                More("  OOOO OOOOO  OO O  OO  O   OOO     O") +
                More(" OO   OOOO    OO     O OO          O") +
                More(" O    O OO   OOO   OO OOOO    O    O") +
                More("     OO   OOOOO  OOO     OOO   OOOOOO") +
                More("    OO      O      OOO      OO   OO  O") +
                More("    O      O         O       O   O O   O") +
                More("   OO     OO         O      OO  OO  O O") +
                More("  OO  OO OO   OO   OOO O   OO   O   O O") +
                More("  O    OOO     OOOO    OOOOO    O OOOOO") +
                Line("MINICOM.ZIP", "Minicom, a terminal program for Linux and other") +
                More("unix-like systems.") +
                Line("SHRINKXM.ZIP", "The OBSESSiON XM optimizer, ver 1.2 [01/01]") + More(rule) +
                More("This is a FAST TRACKER XM MODULE OPTIMIZER.") +
                More("You can remove unused patterns, samples and") +
                More("clip End Of Loop sampledata, and still keep") +
                More("the text, written in the samplenames. It is") +
                More("easy to use and VERY fast. This is CARDWARE") + More(rule) +
                More("Now with full sourcecode for Borland Pascal") + More(rule));
}

}  // namespace
}  // namespace quorvell::testing
