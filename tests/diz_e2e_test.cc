// Descriptions from FILE_ID.DIZ through the installed quorv200 on a real
// folder tree: the exact FILES.BBS bytes and findings for a table of
// archives made by zip and by libarchive's writer, and today's bytes when
// the setting is off.
#include <gtest/gtest.h>

#include "screen/cp437.h"
#include "support/archives.h"
#include "support/board.h"
#include "support/final_screens.h"

namespace quorvell::testing {
namespace {

// Runs quorv200 and quorvell-check over a table of uploads, each row holding a file's bytes, the
// lines FILES.BBS should gain and the finding expected on standard error. SetUp builds the table
// and the board, and the tests join the rows into whole expected outputs. The rows must therefore
// stay in name order, the order in which the programs report the files. One test turns the setting
// on, one leaves it unset, empty or unknown, and one holds the check's report against what a run
// then writes.
constexpr char kFixed[] = "No description given at upload";
// A line already in the listing, for a file that is not in the folder; each run must keep it in
// front, byte for byte.
constexpr char kListedBefore[] = "OLD.ZIP      Listed before\r\n";

// An empty finding means that standard error must have no line for the upload. The lines hold the
// fixed description where no text could be read, and the tests use that to tell the two cases
// apart.
struct Upload {
  const char* name;
  std::string bytes;
  std::string lines;    // what FILES.BBS gains for it with descriptions from FILE_ID.DIZ
  std::string finding;  // the line on standard error, if any
};

// The key is the name as the listing shows it, so an upload without an extension is passed with
// its dot, as "README.".
std::string Line(std::string_view key, std::string_view text) {
  std::string line(key);
  line.resize(13, ' ');
  return line + std::string(text) + "\r\n";
}
std::string More(std::string_view text) {
  return std::string(13, ' ') + std::string(text) + "\r\n";
}
// Takes only the middle of the message, such as "is encrypted"; the path in front and the fallback
// behind are the same for each finding in this table.
std::string Finding(std::string_view name, std::string_view why) {
  return "quorv200: C:\\FILES\\" + std::string(name) + " " + std::string(why) +
         "; the fixed description is used\n";
}

// A zip made by the zip program from files of `entries`, as an uploader
// makes one; with a passphrase, encrypted.
std::string ZipMadeByZip(const std::string& zip, const std::vector<ArchiveEntry>& entries,
                         const std::string& passphrase = {}) {
  TempDir folder;
  std::vector<std::string> arguments = {"-q", "-X"};
  // zip reads the argument after -P as the passphrase, so the two are added as a pair and only
  // when there is one; an empty passphrase gives a plain archive.
  if (!passphrase.empty()) arguments.insert(arguments.end(), {"-P", passphrase});
  arguments.push_back("OUT.ZIP");
  for (const ArchiveEntry& entry : entries) {
    WriteFile(folder.path() + "/" + entry.name, entry.content);
    arguments.push_back(entry.name);
  }
  RunOptions options;
  options.working_directory = folder.path();
  RunResult made = Run(zip, arguments, options);
  if (made.exit_status != 0) throw std::runtime_error("zip failed: " + made.errors);
  return ReadFile(folder.path() + "/OUT.ZIP");
}

// The setting as given, or unset.
RunOptions Setting(std::optional<std::string> value) {
  RunOptions options;
  // Unset and empty are different cases to test. Unsetting also keeps a value in the tester's own
  // environment from reaching the program.
  if (value)
    options.environment["QUORVELL_DESCRIPTIONS"] = *value;
  else
    options.unset.push_back("QUORVELL_DESCRIPTIONS");
  return options;
}

class DizEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_ = OnPath("zip");
    if (zip_.empty()) GTEST_SKIP() << "the zip program is not installed";
    // Each line wraps to three: its number, and a long word broken at 48;
    // the tenth line is the number of the fourth.
    std::string long_diz;
    std::string long_lines;
    for (int i = 1; i <= 12; ++i) {
      std::string word(60, static_cast<char>('a' + i));
      long_diz += "Line " + std::to_string(i) + " " + word + "\r\n";
      if (i <= 3)
        long_lines += (i == 1 ? Line("LONG.ZIP", "Line 1") : More("Line " + std::to_string(i))) +
                      More(word.substr(0, 48)) + More(word.substr(48));
    }
    long_lines += More("Line 4");
    std::vector<ArchiveEntry> many;
    // A hundred thousand empty entries put the FILE_ID.DIZ beyond the number the program is
    // willing to pass over, so it must give up with a finding instead of reading on.
    for (int i = 0; i < 100000; ++i) many.push_back({"F" + std::to_string(i), ""});
    many.push_back({"FILE_ID.DIZ", "Too far in"});
    // Stored without compression, so the 5000 bytes lie in the archive as they are and a cut at
    // 2000 falls inside them. Compressed, a run of one letter would shrink to far less than 2000
    // bytes and the cut would remove nothing.
    std::string damaged =
        MakeArchive(ArchiveFormat::kZipStored, {{"FILE_ID.DIZ", std::string(5000, 'd')}});

    // CHESS.ZIP holds the text rules: escape sequences go, a tab becomes a blank, blanks at a
    // line's end, empty last lines and the final 1A byte are dropped, while leading blanks and
    // bytes such as B0 stay. BIG.ZIP unpacks to 1 MB against a limit of 64 KB. NODIZ.ZIP and
    // SUBDIR.ZIP get the fixed description without a finding, since lacking a FILE_ID.DIZ at the
    // top level is no fault. README has no extension, so its kind must be told from its bytes.
    uploads_ = {
        {"BIG.ZIP", MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", std::string(1 << 20, 'b')}}),
         Line("BIG.ZIP", kFixed), Finding("BIG.ZIP", "has a FILE_ID.DIZ larger than 64 KB")},
        {"CHESS.ZIP",
         ZipMadeByZip(zip_, {{"CHESS.EXE", "MZ chess"},
                             {"FILE_ID.DIZ",
                              "\x1b[1;33mCHESS 2.0\x1b[0m\r\n  A chess game\tfor two  "
                              "\r\n\r\n\xb0\xb1\xb2 PC art \xdb\r\n\x1a"}}),
         Line("CHESS.ZIP", "CHESS 2.0") + More("  A chess game for two") +
             More("\xb0\xb1\xb2 PC art \xdb"),
         ""},
        {"DAMAGED.ZIP", damaged.substr(0, 2000), Line("DAMAGED.ZIP", kFixed),
         Finding("DAMAGED.ZIP", "is damaged")},
        {"GO.ZIP", ZipMadeByZip(zip_, {{"file_id.diz", "Go, the board game\n"}}),
         Line("GO.ZIP", "Go, the board game"), ""},
        {"LONG.ZIP", MakeArchive(ArchiveFormat::kZip, {{"FILE_ID.DIZ", long_diz}}), long_lines, ""},
        {"MANY.ZIP", MakeArchive(ArchiveFormat::kZipStored, many), Line("MANY.ZIP", kFixed),
         Finding("MANY.ZIP", "has too many entries before its FILE_ID.DIZ")},
        {"MIXED.7Z", MakeArchive(ArchiveFormat::kSevenZip, {{"File_Id.Diz", "Seven in a 7z"}}),
         Line("MIXED.7Z", "Seven in a 7z"), ""},
        {"NODIZ.ZIP", ZipMadeByZip(zip_, {{"README.TXT", "Read me"}}), Line("NODIZ.ZIP", kFixed),
         ""},
        {"NOTES.TXT", "Some notes\r\n", Line("NOTES.TXT", kFixed),
         Finding("NOTES.TXT", "is not an archive")},
        {"README", MakeArchive(ArchiveFormat::kTar, {{"FILE_ID.DIZ", "No extension"}}),
         Line("README.", "No extension"), ""},
        // A format no upload comes in is not read.
        {"ROOT.CPI", MakeArchive(ArchiveFormat::kCpio, {{"FILE_ID.DIZ", "In a cpio"}}),
         Line("ROOT.CPI", kFixed), Finding("ROOT.CPI", "is not an archive")},
        {"SECRET.ZIP", ZipMadeByZip(zip_, {{"FILE_ID.DIZ", "Secret"}}, "secret"),
         Line("SECRET.ZIP", kFixed), Finding("SECRET.ZIP", "is encrypted")},
        {"SUBDIR.ZIP",
         MakeArchive(ArchiveFormat::kZip, {{"DOCS/", "", true}, {"DOCS/FILE_ID.DIZ", "Deep"}}),
         Line("SUBDIR.ZIP", kFixed), ""},
        {"TARRED.TGZ", MakeArchive(ArchiveFormat::kTarGz, {{"FILE_ID.DIZ", "From a tarball\r\n"}}),
         Line("TARRED.TGZ", "From a tarball"), ""},
        {"TEXT.ZIP", "PK? Not really: a text file named like an archive.\r\n",
         Line("TEXT.ZIP", kFixed), Finding("TEXT.ZIP", "is not an archive")},
    };
    board_.SetAreaPath(0, "C:\\FILES");
    board_.PutFile("FILES/FILES.BBS", kListedBefore);
    for (const Upload& upload : uploads_)
      board_.PutFile(std::string("FILES/") + upload.name, upload.bytes);
  }

  std::string FilesBbs() const { return ReadFile(board_.drive_c() + "/FILES/FILES.BBS"); }

  std::string zip_;
  std::vector<Upload> uploads_;
  Board board_;
};

TEST_F(DizEndToEnd, EachArchiveGivesItsExactLinesAndFinding) {
  std::string expected = kListedBefore, findings;
  // Joining the rows checks order and completeness too: a missing, extra or misplaced line makes
  // the whole text differ.
  for (const Upload& upload : uploads_) {
    expected += upload.lines;
    findings += upload.finding;
  }
  RunOptions options = Setting("diz");
  std::string log = board_.root() + "/quorvell.log";
  options.environment["QUORVELL_LOG"] = log;
  RunResult run = board_.RunQuorv({"/B"}, options);
  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(run.output, SummaryScreen(1, static_cast<int>(uploads_.size())));
  EXPECT_EQ(FilesBbs(), expected);
  EXPECT_EQ(run.errors, findings);

  // The log says where each description came from.
  std::string logged = ReadFile(log);
  for (const Upload& upload : uploads_) {
    std::string name = upload.name;
    // The log uses the listing's form of the name, so README is looked for as "README.".
    if (name.find('.') == std::string::npos) name += ".";
    // The expected lines already tell the source: where they hold the fixed text the log must say
    // "batch text", otherwise FILE_ID.DIZ.
    bool fixed = upload.lines.find(kFixed) != std::string::npos;
    std::string event = "]: area 0: added " + name + " (description: " +
                        (fixed ? "batch text" : "FILE_ID.DIZ") + ")\n";
    EXPECT_NE(logged.find(event), std::string::npos) << event << logged;
  }

  // The continuation lines are no names: a second run adds nothing.
  RunResult again = board_.RunQuorv({"/B"}, Setting("DIZ"));
  EXPECT_EQ(again.output, SummaryScreen(1, 0));
  EXPECT_EQ(FilesBbs(), expected);
}

// The three cases must write the same bytes, with the fixed description for each upload, even for
// archives that hold a FILE_ID.DIZ. Only the unknown value earns a line on standard error, and
// because no archive is read there are no findings about damaged or encrypted ones.
TEST_F(DizEndToEnd, WithoutTheSettingTheBytesOfToday) {
  std::string expected = kListedBefore;
  for (const Upload& upload : uploads_) {
    std::string name = upload.name;
    expected += Line(name.find('.') == std::string::npos ? name + "." : name, kFixed);
  }
  struct Case {
    const char* what;
    RunOptions options;
    std::string errors;
  } cases[] = {
      {"unset", Setting(std::nullopt), ""},
      {"empty", Setting(""), ""},
      {"unknown", Setting("file_id"),
       "quorv200: QUORVELL_DESCRIPTIONS=file_id is not a known setting (a list of diz, sdi and "
       "descript); the fixed description is used\n"},
  };
  for (const Case& c : cases) {
    // Puts the listing back to its one old line, so that the uploads are new again for the next
    // case.
    board_.PutFile("FILES/FILES.BBS", kListedBefore);
    RunResult run = board_.RunQuorv({"/B"}, c.options);
    EXPECT_EQ(run.exit_status, 0) << c.what;
    EXPECT_EQ(run.output, SummaryScreen(1, static_cast<int>(uploads_.size()))) << c.what;
    EXPECT_EQ(FilesBbs(), expected) << c.what;
    EXPECT_EQ(run.errors, c.errors) << c.what;
  }
}

// The text as the check's report shows it: bytes outside printable ASCII as
// their glyphs.
std::string Shown(std::string_view text) {
  std::string shown;
  // Taken as unsigned, byte B0 is 176 and goes to the glyph table as that; a signed char would
  // make it -80.
  for (unsigned char c : text)
    shown += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : Cp437Utf8(c);
  return shown;
}

TEST_F(DizEndToEnd, TheCheckShowsTheDescriptionEachArchiveWouldGet) {
  std::vector<std::string> expected;
  // The report shows the finding without "quorv200: ", which is 10 characters, and without the
  // line end. Hence the text starts at 10 and is 11 shorter than the whole.
  for (const Upload& upload : uploads_)
    if (!upload.finding.empty())
      expected.push_back("  diz: " + upload.finding.substr(std::string("quorv200: ").size(),
                                                             upload.finding.size() - 11));
  for (const Upload& upload : uploads_) {
    // The report gives the name as it is in the folder, so README stays without the dot it gets in
    // the listing.
    std::string name = upload.name, described;
    // Walks the expected listing line by line, skips the 13 columns of name or margin, and quotes
    // the rest. The lines of GO.ZIP give "Go, the board game" alone; those of CHESS.ZIP give three
    // quoted texts joined by " / ".
    for (std::size_t start = 0; start < upload.lines.size();) {
      std::size_t end = upload.lines.find("\r\n", start);
      if (!described.empty()) described += " / ";
      described += "\"" + Shown(upload.lines.substr(start + 13, end - start - 13)) + "\"";
      start = end + 2;
    }
    expected.push_back("  new: " + name + ", not listed, described as " + described);
  }
  RunResult check = board_.RunCheck(Setting("diz"));
  EXPECT_EQ(check.exit_status, 1) << check.errors;
  std::vector<std::string> shown;
  for (const std::string& line : TextLines(check.output))
    if (line.starts_with("  new: ") || line.starts_with("  diz: ")) shown.push_back(line);
  EXPECT_EQ(shown, expected) << check.output;
  EXPECT_EQ(check.errors, board_.CheckSettingLines() +
                              "quorvell-check: setting QUORVELL_DESCRIPTIONS=diz, from the "
                              "environment\n");

  // Without the setting the check shows no descriptions; with an unknown
  // value it says so, as a run does.
  RunResult plain = board_.RunCheck(Setting(std::nullopt));
  // The line end right after "not listed" shows that no description follows.
  EXPECT_NE(plain.output.find("  new: CHESS.ZIP, not listed\n"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("described as"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("  diz: "), std::string::npos) << plain.output;
  RunResult unknown = board_.RunCheck(Setting("yes"));
  // An unknown value must leave the report itself just as it is without the setting; the
  // difference is only on standard error.
  EXPECT_EQ(unknown.output, plain.output);
  EXPECT_EQ(unknown.errors,
            board_.CheckSettingLines() +
            "quorvell-check: setting QUORVELL_DESCRIPTIONS=yes, from the environment\n"
            "quorvell-check: QUORVELL_DESCRIPTIONS=yes is not a known setting (a list of diz, sdi "
            "and descript); the fixed description is used\n");

  // And a run then writes just that.
  RunResult run = board_.RunQuorv({"/B"}, Setting("diz"));
  std::string lines = kListedBefore;
  for (const Upload& upload : uploads_) lines += upload.lines;
  EXPECT_EQ(FilesBbs(), lines);
}

}  // namespace
}  // namespace quorvell::testing
