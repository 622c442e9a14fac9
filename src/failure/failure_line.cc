/*
 * Builds the one-line account of a failure from two sources: what the Failure says of itself, and
 * what the run's current stage implies. AccountOf gathers area, subject, reason and remedy,
 * Assembled joins those that are not empty, and TellFailure hands the line to the diagnostics.
 * Much hangs on run.routine_name, so a handler that changes the stage before telling the failure
 * also changes the file and the advice named.
 */
#include "failure/failure_line.h"

#include <string_view>

#include "area/area_config.h"
#include "failure/stages.h"
#include "listing/list_area_folder.h"
#include "listing/listing_findings.h"
#include "platform/drive_letters.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

// Shared because StageTodo recognises the reason by its text; the wording given here and the
// wording compared there must stay the same.
constexpr char kNoSuchFile[] = "no such file";

// False also for an empty name, when no stage has been set. The area is then left out of the line,
// even though run.area_index holds a number.
bool InArea(std::string_view routine) {
  return !routine.empty() && routine != stage::kHelp && routine != stage::kRunner &&
         routine != stage::kStart && routine != stage::kFinis;
}

// The file the current stage works on.
std::string StageSubject(const RunState& run) {
  // The order matters: the last return takes the file opened last, so a stage that works on
  // something else must be picked out before it.
  std::string_view routine = run.routine_name;
  if (!InArea(routine)) return {};
  if (routine == stage::kOpenSystem || routine == stage::kHandler ||
      routine == stage::kCreateFileDir || routine == stage::kTryAgain)
    return UpperCase(AreaConfigFileName(run.area_number_text));
  if (routine == stage::kSubroutine) return run.area_path;
  if (routine == stage::kCreateNewFile) return kDirListingFile;
  return UpperCase(run.opened_file_name);
}

// What is known to have gone wrong when the failure does not say.
std::string StageReason(int error, std::string_view routine) {
  // Asked only when the failure brings no reason, so a host's own words are never replaced by
  // these guesses from error and stage.
  switch (error) {
    case kOutOfMemory:
      return "not enough memory";
    case kDiskFull:
      // A write cut short says no more.
      return "the write did not complete (a full disk, or a limit on the file's size)";
    case kFileNotFound:
      if (routine == stage::kOpenFilesBbs) return kNoSuchFile;
      break;
    case kInputPastEnd:
      if (routine == stage::kOpenNewFile)
        return "the DIR listing is not whole (a folder that could not be read, a full disk, or "
               "an interpreter that died)";
      break;
  }
  return {};
}

// What the sysop can do, where the error, the stage and the reason tell.
std::string StageTodo(int error, std::string_view routine, std::string_view reason) {
  // The remedies hang on the exact reason text: "permission denied" worded otherwise would
  // silently lose its advice. Appending covers the opening of FILES.BBS for it as well as both
  // printing stages.
  bool listing = routine == stage::kOpenFilesBbs;
  bool appending = routine == stage::kOpenFilesBbsForAppending ||
                   routine == stage::kPrintBatch || routine == stage::kPrintManual;
  switch (error) {
    case kFileNotFound:
      if (listing && reason == kNoSuchFile) return "create it, empty, to start the area's listing";
      break;
    case kPathNotFound:
      if (listing) return "correct the area's path in its record, or create its folder";
      break;
    case kPathFileAccessError:
      if (reason == "permission denied" && listing) return "give the run's user read access to it";
      if (reason == "permission denied" && appending)
        return "give the run's user write access to it";
      break;
    case kPermissionDenied:
      if (appending) return "let the run write there (a service's ReadWritePaths=)";
      break;
    case kDiskFull:
      if (reason == "no space left on the disk") return "make room on its disk";
      break;
  }
  return {};
}

// Empty parts vanish together with their ": ", so with no area, subject, reason or remedy only the
// error words are left, as in "error 5 during the FINIS routine".
std::string Assembled(const FailureAccount& account, std::string_view error_words) {
  std::string line;
  if (account.area) line += "area " + std::to_string(*account.area) + ": ";
  if (!account.subject.empty()) line += account.subject + ": ";
  line += error_words;
  if (!account.reason.empty()) line += ": " + account.reason;
  if (!account.todo.empty()) line += ": " + account.todo;
  return line;
}

}  // namespace

FailureAccount AccountOf(const RunState& run, const Failure& failure) {
  FailureAccount account;
  if (InArea(run.routine_name)) account.area = run.area_index;
  // A subject that is present but empty still wins over the stage's file: it says that no file is
  // concerned.
  account.subject = failure.subject() ? *failure.subject() : StageSubject(run);
  account.reason = failure.reason();
  account.todo = failure.todo();
  // An unmapped drive is the cause, whatever the host made of the name.
  if (auto drive = DriveLetterOf(account.subject);
      drive && !IsDriveMapped(run.environment, *drive)) {
    // Replaces even a reason and remedy that the failure brought along. For D:\UP\FILES.BBS the
    // line then says that drive D: is not mapped and names QUORVELL_DRIVE_D.
    Finding unmapped = UnmappedDriveFinding(*drive);
    account.reason = unmapped.what;
    account.todo = unmapped.todo;
  }
  // The reason must be settled before the remedy, which is chosen by it. Error 53 without a reason
  // while opening FILES.BBS first becomes "no such file", and that in turn yields "create it,
  // empty, to start the area's listing".
  if (account.reason.empty()) account.reason = StageReason(failure.number(), run.routine_name);
  if (account.todo.empty())
    account.todo = StageTodo(failure.number(), run.routine_name, account.reason);
  return account;
}

std::string FailureLine(const RunState& run, const Failure& failure) {
  return Assembled(AccountOf(run, failure), "error " + std::to_string(failure.number()) +
                                                " during the " + run.routine_name +
                                                " routine");
}

// Takes only what the failure says of itself and adds the site, since there may be no reason to
// tell.
std::string UntrappedFailureLine(const RunState& run, const Failure& failure) {
  // What failed is the handling itself (a screen, most often), not the
  // stage's file.
  FailureAccount account;
  if (InArea(run.routine_name)) account.area = run.area_index;
  account.subject = failure.subject().value_or("");
  account.reason = failure.reason();
  account.todo = failure.todo();
  return Assembled(account, "error " + std::to_string(failure.number()) + " at pgm-ctr: " +
                                std::to_string(failure.site()) +
                                ", while an error was being handled in the " +
                                run.routine_name + " routine");
}

// Call it while run still holds the failed stage and area: both wordings read them from there.
void TellFailure(RunState& run, const Failure& failure, bool untrapped) {
  run.diagnostics.ReportError(untrapped ? UntrappedFailureLine(run, failure)
                                        : FailureLine(run, failure));
}

}  // namespace quorvell
