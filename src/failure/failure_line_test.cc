/*
 * Compares whole lines, letter for letter, for failures set in a made-up stage of area 3. AtArea3
 * fills the fields of the run state that the wording reads, and the tests then vary the stage, the
 * failure and the last opened file. Between them they cover what the failure says itself, what the
 * stage fills in, an unmapped drive, the untrapped form, and where the line is sent.
 */
#include "failure/failure_line.h"

#include <gtest/gtest.h>

#include "failure/stages.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeRun;

// A run at area 3 in `stage`, FILES.BBS of C:\FILES the file last opened.
void AtArea3(FakeRun& run, const char* stage) {
  run.state.area_index = 3;
  // The area number text keeps its leading blank, yet the record comes out as SYSTEM3.BBS. Path
  // and file name are in mixed case so that the upper-casing shows in the expected lines.
  run.state.area_number_text = " 3";
  run.state.area_path = "C:\\Files";
  run.state.opened_file_name = "C:\\Files\\files.bbs";
  run.state.routine_name = stage;
}

TEST(FailureLine, NamesTheAreaTheFileTheErrorTheReasonAndWhatToDo) {
  // The two disk-full rows show the remedy's dependence on the reason: "no space left on the disk"
  // brings "make room on its disk", while without a reason the stage's own wording is used and no
  // remedy follows. The rows for drive C: also need that drive to be mapped in the FakeRun, or
  // their reasons would be replaced.
  struct Case {
    const char* stage;
    Failure failure;
    std::string line;
  } cases[] = {
      {stage::kOpenFilesBbs, Failure(kFileNotFound, 0, "no such file"),
       "area 3: C:\\FILES\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: no such file: "
       "create it, empty, to start the area's listing"},
      {stage::kOpenFilesBbsForAppending, Failure(kPathFileAccessError, 0, "permission denied"),
       "area 3: C:\\FILES\\FILES.BBS: error 75 during the OPEN FILES.BBS #2 routine: permission "
       "denied: give the run's user write access to it"},
      {stage::kPrintBatch, Failure(kDiskFull, 0, "no space left on the disk"),
       "area 3: C:\\FILES\\FILES.BBS: error 61 during the PRINT DESCRIPT (BATCH) routine: no "
       "space left on the disk: make room on its disk"},
      {stage::kPrintBatch, Failure(kDiskFull, 0),
       "area 3: C:\\FILES\\FILES.BBS: error 61 during the PRINT DESCRIPT (BATCH) routine: the "
       "write did not complete (a full disk, or a limit on the file's size)"},
      // The record, for the stages that read it.
      {stage::kCreateFileDir,
       Failure(kIllegalFunctionCall, 0, FailureDetails{.reason = "why", .todo = "what"}),
       "area 3: SYSTEM3.BBS: error 5 during the CREATE FILEDIR$ routine: why: what"},
      {stage::kHandler, Failure(kPathFileAccessError, 0, "not a regular file"),
       "area 3: SYSTEM3.BBS: error 75 during the HANDLER routine: not a regular file"},
      // What the failure says it concerns wins over the stage's file; an
      // empty subject is none.
      {stage::kCreateNewFile,
       Failure(kFileNotFound, 0, FailureDetails{.subject = "COMSPEC X:\\COMMAND.COM"}),
       "area 3: COMSPEC X:\\COMMAND.COM: error 53 during the CREATE NEWFILE.~~~ routine"},
      {stage::kCreateNewFile, Failure(kPathFileAccessError, 0, "permission denied"),
       "area 3: ~~~~~~~~.~~~: error 75 during the CREATE NEWFILE.~~~ routine: permission denied"},
      {stage::kPrintManual, Failure(kDeviceIoError, 0, FailureDetails{.reason = "no terminal",
                                                                       .subject = ""}),
       "area 3: error 57 during the PRINT DESCRIPT (MANUAL) routine: no terminal"},
      // Outside the sweep there is no area.
      {stage::kFinis, Failure(kIllegalFunctionCall, 0), "error 5 during the FINIS routine"},
  };
  for (const Case& c : cases) {
    // A fresh run for each row, so that no state is carried from one stage to the next.
    FakeRun run;
    AtArea3(run, c.stage);
    EXPECT_EQ(FailureLine(run.state, c.failure), c.line) << c.stage;
  }
}

TEST(FailureLine, TheListingFileCutShort) {
  FakeRun run;
  AtArea3(run, stage::kOpenNewFile);
  // This stage is named by the file last opened, so the listing's name has to replace the
  // FILES.BBS that AtArea3 leaves there.
  run.state.opened_file_name = "~~~~~~~~.~~~";
  // Error 62 comes without a reason, and the stage supplies one. No remedy is known for it, so the
  // line ends with the reason.
  EXPECT_EQ(FailureLine(run.state, Failure(kInputPastEnd, 0)),
            "area 3: ~~~~~~~~.~~~: error 62 during the OPEN NEWFILE.~~~ routine: the DIR listing "
            "is not whole (a folder that could not be read, a full disk, or an interpreter that "
            "died)");
}

TEST(FailureLine, AFileOnAnUnmappedDriveIsSaidSo) {
  FakeRun run;
  AtArea3(run, stage::kOpenFilesBbs);
  // The lower-case letter must still be found as drive D:. The failure's own reason, "the drive is
  // not mapped", gives way to the fuller wording with the variable to set.
  run.state.opened_file_name = "d:\\up\\files.bbs";
  EXPECT_EQ(FailureLine(run.state, Failure(kFileNotFound, 0, "the drive is not mapped")),
            "area 3: D:\\UP\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: drive D: is "
            "not mapped: set QUORVELL_DRIVE_D to its host folder");
}

TEST(FailureLine, AnUntrappedErrorIsNamedByItsSite) {
  FakeRun run;
  AtArea3(run, stage::kHandler);
  // The HANDLER stage would give SYSTEM3.BBS as the subject in the ordinary line; here no file is
  // named, because the failure brings none.
  EXPECT_EQ(UntrappedFailureLine(run.state, Failure(kDeviceIoError, 4242)),
            "area 3: error 57 at pgm-ctr: 4242, while an error was being handled in the HANDLER "
            "routine");
}

TEST(FailureLine, TheLineGoesToTheSysopAndTheLogAsAnError) {
  FakeRun run;
  AtArea3(run, stage::kOpenFilesBbs);
  TellFailure(run.state, Failure(kFileNotFound, 0, "no such file"));
  const std::string line =
      "area 3: C:\\FILES\\FILES.BBS: error 53 during the OPEN FILES.BBS routine: no such file: "
      "create it, empty, to start the area's listing";
  // Standard error gets the bare line, and the log gets the same line after "error: ". One call
  // must produce exactly one entry in each.
  EXPECT_EQ(run.diagnostics.lines, std::vector<std::string>{line});
  EXPECT_EQ(run.log.events, std::vector<std::string>{"error: " + line});
}

}  // namespace
}  // namespace quorvell
