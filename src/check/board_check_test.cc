#include "check/board_check.h"

#include <gtest/gtest.h>

#include <string>

#include "check/check_report.h"
#include "support/board.h"
#include "support/fixed_environment.h"
#include "support/in_process_archives.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

FolderEntry File(std::string name) { return {std::move(name), 100, {1994, 1, 5, 15, 4}, false}; }

// Area 0 at C:\FILES\UP, whose FILES.BBS lists one file that is there and
// one that is gone, beside a new file and one DOS programs cannot see.
struct FakeBoard {
  FakeBoard() {
    board.files["SYSTEM.BBS"] = testing::ConfigRecord("C:\\FILES\\UP");
    board.files["C:\\FILES\\UP\\FILES.BBS"] =
        "OLD.ZIP      Still there\r\nGONE.ZIP     Deleted long ago\r\n";
    FolderContents& up = board.folders["C:\\FILES\\UP"];
    up.self = up.parent = {".", 0, {1994, 1, 5, 15, 4}, true};
    up.entries = {File("FILES.BBS"), File("OLD.ZIP"), File("new.zip"), File("long name.txt")};
    up.free_bytes = 1 << 20;
  }
  std::string Report() {
    return ReportText(CheckBoard(board, names, environment, archives));
  }

  testing::FakeFileService board;
  testing::InProcessArchives archives;
  testing::FixedEnvironment environment{{{"QUORVELL_DRIVE_C", "/c"}}};
  DosNames names{testing::LookupOf({{"QUORVELL_DRIVE_C", "/c"}}), "/bbs"};
};

TEST(CheckOnAFakeBoard, WhatARunWouldAddAndWhatIsWrongWithoutTouchingTheBoard) {
  FakeBoard fake;
  auto files_before = fake.board.files;
  EXPECT_EQ(fake.Report(),
            "area 0: C:\\FILES\\UP\n"
            "  new: NEW.ZIP, not listed\n"
            "  gone: GONE.ZIP, listed in line 2, is not in the folder\n"
            "  not-dos: \"long name.txt\" is no DOS name, so DOS programs do not see it\n"
            "1 area checked, 0 with empty paths, 99 without configuration files: 3 findings, "
            "1 file a /B run would add\n");
  EXPECT_EQ(fake.board.files, files_before);
  EXPECT_TRUE(fake.board.opened_for_appending.empty());
  EXPECT_TRUE(fake.board.removed.empty());
}

// A folder whose read stops part way is a folder that was not read: the
// check says where a run would stop, never which files a shorter list lacks.
TEST(CheckOnAFakeBoard, AFolderReadThatFailsPartWayIsAStopNotAShorterList) {
  FakeBoard fake;
  fake.board.folder_faults["C:\\FILES\\UP"] =
      DosFault::Critical(CriticalError::kGeneralFailure).Because("input/output error");
  EXPECT_EQ(fake.Report(),
            "area 0: C:\\FILES\\UP\n"
            "  stop: a /B run stops here with \"Error Number 62 has occurred during the "
            "OPEN NEWFILE.~~~ routine!\": its folder could not be read (input/output error)\n"
            "1 area checked, 0 with empty paths, 99 without configuration files: 1 finding, "
            "0 files a /B run would add\n");
}

}  // namespace
}  // namespace quorvell
