// Uploads that once fooled a run, through the installed programs: a name
// whose line would read back as a comment, a long line whose rest passed for
// a name, an uploaded FILES.BBS beside the board's, a key text filled by long
// lines.
#include <gtest/gtest.h>

#include "support/board.h"
#include "support/final_screens.h"
#include "support/robust_checks.h"

namespace quorvell::testing {
namespace {

// Returns what follows the tag on each matching line of the check's output, in output order. The
// tests compare the whole vector, so an extra or a missing line of that tag fails them, while
// lines under other tags go unnoticed.
std::vector<std::string> CheckLinesTagged(const RunResult& check, std::string_view tag) {
  std::vector<std::string> found;
  std::string head = "  " + std::string(tag) + ": ";
  for (const std::string& line : TextLines(check.output))
    if (line.starts_with(head)) found.push_back(line.substr(head.size()));
  return found;
}

// Area 0 of a fresh board, on C:\UP, whose files lie under drive_c()/UP on the host. FILES.BBS is
// written even when the listing is empty, so a test that adds files.bbs already has the pair.
struct UploadArea {
  explicit UploadArea(const std::string& listing = "") {
    board.SetAreaPath(0, "C:\\UP");
    board.PutFile("UP/FILES.BBS", listing);
  }
  std::string Read(const std::string& name) const {
    return ReadFile(board.drive_c() + "/UP/" + name);
  }
  Board board;
};

TEST(HostileUploads, ANameStartingWithADashIsReportedOnEveryRunAndNeverAppended) {
  // GAME.ZIP is listed already, which leaves -DASH.ZIP as the one file without a line and lets the
  // summary count no additions.
  const std::string listing = "GAME.ZIP     A game\r\n";
  UploadArea area(listing);
  area.board.PutFile("UP/GAME.ZIP");
  area.board.PutFile("UP/-DASH.ZIP");
  const std::string diagnostic =
      "quorv200: area 0: C:\\UP\\FILES.BBS: -DASH.ZIP is not added: its line would begin with "
      "\"-\", which readers of FILES.BBS take for a line of no file: rename the file\n";
  RunOptions options;
  options.environment["QUORVELL_LOG"] = area.board.root() + "/run.log";
  // The three runs share one log file. Since the file never gets a line, nothing marks it as dealt
  // with, and each run has to report it afresh.
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    RunResult result = area.board.RunQuorv({"/B"}, options);
    EXPECT_EQ(result.output, SummaryScreen(1, 0));
    EXPECT_EQ(result.errors, diagnostic);
    EXPECT_EQ(area.Read("FILES.BBS"), listing);
  }
  std::string log = ReadFile(area.board.root() + "/run.log");
  std::size_t logged = 0;
  // The substr cuts the ten characters of "quorv200: " from the front and the newline from the
  // end: the log has its own text before the message, and TextLines gives lines without their
  // ends.
  for (const std::string& line : TextLines(log))
    if (line.ends_with("diagnostic: " + diagnostic.substr(10, diagnostic.size() - 11))) ++logged;
  EXPECT_EQ(logged, 3u) << log;
  EXPECT_EQ(CheckLinesTagged(area.board.RunCheck(), "unlistable"),
            std::vector<std::string>{"-DASH.ZIP is not added: its line would begin with \"-\", "
                                     "which readers of FILES.BBS take for a line of no file: "
                                     "rename the file"});
}

TEST(HostileUploads, ALongDescriptionCarriesNoNameForAnotherFile) {
  // A name at column 256, where the rest of a 300-character line begins.
  std::string line = NameKey("OTHER.ZIP") + std::string(255 - 13, 'd') + NameKey("HIDDEN.ZIP");
  // A key is 13 characters wide, so 13 and 242 d's make 255 and HIDDEN.ZIP starts at index 255.
  // Its own 13 bring the line to 268, and 32 e's fill it to 300.
  line += std::string(300 - line.size(), 'e');
  ASSERT_EQ(line.find("HIDDEN.ZIP"), 255u);
  const std::string listing = line + "\r\n";
  UploadArea area(listing);
  area.board.PutFile("UP/OTHER.ZIP");
  area.board.PutFile("UP/HIDDEN.ZIP");

  // OTHER.ZIP counts as listed because its key opens the line. HIDDEN.ZIP does not, although its
  // name stands in the text.
  EXPECT_EQ(CheckLinesTagged(area.board.RunCheck(), "new"),
            std::vector<std::string>{"HIDDEN.ZIP, not listed"});
  RunResult run = area.board.RunQuorv({"/B"});
  EXPECT_EQ(run.output, SummaryScreen(1, 1));
  std::vector<std::string> gained;
  EXPECT_TRUE(GainedWholeBatchLines(listing, area.Read("FILES.BBS"), &gained));
  EXPECT_EQ(gained, std::vector<std::string>{NameKey("HIDDEN.ZIP")});
  // HIDDEN.ZIP now heads a line of its own, so the long line no longer matters and nothing is new.
  EXPECT_EQ(area.board.RunQuorv({"/B"}).output, SummaryScreen(1, 0));
}

TEST(HostileUploads, AnUploadedListingBesideTheBoardsRefusesTheArea) {
  for (bool through_comspec : {false, true}) {
    SCOPED_TRACE(through_comspec ? "COMSPEC names doscmd" : "the built-in listing");
    UploadArea area;
    // The two names differ only in case, so the pair needs a host file system that tells case
    // apart. The next PutFile replaces the empty FILES.BBS that the constructor wrote.
    area.board.PutFile("UP/files.bbs", "GAME.ZIP     The board's own listing\r\n");
    area.board.PutFile("UP/FILES.BBS", "Uploaded by a caller\r\n");
    area.board.PutFile("UP/GAME.ZIP");
    area.board.PutFile("UP/NEW.ZIP");
    RunOptions options;
    if (through_comspec) options.environment["COMSPEC"] = InstalledBinary("doscmd");
    const std::string why =
        "the folder holds both FILES.BBS and files.bbs, so which one is the board's listing "
        "cannot be told, and the area is not maintained: remove or rename the one that is not";

    RunResult run = area.board.RunQuorv({"/B"}, options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, ErrorNumberScreen(75, "OPEN FILES.BBS"));
    EXPECT_EQ(run.errors, "quorv200: area 0: C:\\UP\\FILES.BBS: error 75 during the OPEN FILES.BBS "
                          "routine: " + why + "\n");
    EXPECT_EQ(area.Read("files.bbs"), "GAME.ZIP     The board's own listing\r\n");
    EXPECT_EQ(area.Read("FILES.BBS"), "Uploaded by a caller\r\n");

    RunResult check = area.board.RunCheck();
    EXPECT_EQ(CheckLinesTagged(check, "stop"),
              std::vector<std::string>{"a /B run stops here with \"Error Number 75 has occurred "
                                       "during the OPEN FILES.BBS routine!\": " + why});
  }

  // With QUORVELL_AREA_ERRORS=continue the run goes on with the next area.
  UploadArea area;
  area.board.PutFile("UP/files.bbs", "");
  area.board.PutFile("UP/NEW.ZIP");
  area.board.SetAreaPath(1, "C:\\NEXT");
  area.board.PutFile("NEXT/FILES.BBS", "");
  area.board.PutFile("NEXT/OTHER.ZIP");
  RunOptions options;
  options.environment["QUORVELL_AREA_ERRORS"] = "continue";
  RunResult run = area.board.RunQuorv({"/B"}, options);
  // The exit status stays 1 although the run reaches its summary. That summary counts both areas,
  // the refused one too, and one added file, OTHER.ZIP.
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, SummaryScreen(2, 1));
  EXPECT_EQ(area.Read("FILES.BBS"), "");
  EXPECT_EQ(area.Read("files.bbs"), "");
  EXPECT_EQ(ReadFile(area.board.drive_c() + "/NEXT/FILES.BBS"),
            NameKey("OTHER.ZIP") + "No description given at upload\r\n");
}

TEST(HostileUploads, AKeyTextFilledByLongLinesIsToldByLinesNotPieces) {
  std::string listing;
  for (int i = 1; i <= 2600; ++i) {
    std::string line = NameKey("F" + std::to_string(i) + ".ZIP") + "A description";
    line += std::string(300 - line.size(), '.');
    listing += line + "\r\n";
  }
  UploadArea area(listing);
  area.board.PutFile("UP/NEW.ZIP");
  const std::string full =
      "the key text is full at line 2521 (name line 2521), so runs stop at this area: move "
      "files to another area";
  RunResult run = area.board.RunQuorv({"/B"});
  EXPECT_EQ(run.output, ErrorNumberScreen(14, "OPEN FILES.BBS"));
  EXPECT_EQ(run.errors, "quorv200: area 0: C:\\UP\\FILES.BBS: error 14 during the OPEN FILES.BBS "
                        "routine: " + full + "\n");
  EXPECT_EQ(CheckLinesTagged(area.board.RunCheck(), "keys"), std::vector<std::string>{full});
}

}  // namespace
}  // namespace quorvell::testing
