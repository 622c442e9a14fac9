#include "listing/list_area_folder.h"

#include "listing/listing_findings.h"
#include "platform/drive_letters.h"
#include "platform/failure.h"
#include "platform/interpreter.h"

namespace quorvell {

bool IsSafeCommandPath(std::string_view path) {
  constexpr std::string_view kUnsafe = " <>|\"+=;,[]*?";
  for (char c : path) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || kUnsafe.find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

namespace {

constexpr char kSetComspec[] = "set COMSPEC to the interpreter's path, or unset it";

std::optional<std::string> InterpreterOf(const Environment& environment) {
  try {
    return ComspecProgram(environment);
  } catch (Failure& failure) {
    failure.set_subject("COMSPEC").set_reason("it is set but empty").set_todo(kSetComspec);
    failure.mark_run_wide();
    throw;
  }
}

void RunInterpreter(CommandInterpreter& interpreter, const Environment& environment,
                    const std::string& program, std::string_view tail) {
  try {
    interpreter.Run(program, tail);
  } catch (Failure& failure) {
    // Every area needs the interpreter: it is the setting that is wrong.
    failure.set_subject("COMSPEC " + program).mark_run_wide();
    if (auto drive = DriveLetterOf(program); drive && !IsDriveMapped(environment, *drive)) {
      Finding unmapped = UnmappedDriveFinding(*drive);
      failure.set_reason(unmapped.what).set_todo(unmapped.todo);
    } else if (failure.number() == kFileNotFound) {
      Finding missing = InterpreterNotFoundFinding();
      failure.set_reason(missing.what).set_todo(missing.todo);
    }
    throw;
  }
}

}  // namespace

void ListAreaFolder(CommandInterpreter& interpreter, BuiltInInterpreter& built_in,
                    FileService& files, const Environment& environment,
                    std::string_view area_path) {
  // A path that would change what the command does is a path DOS could not
  // find: nothing is started for it.
  if (!IsSafeCommandPath(area_path))
    RaiseWith(kPathNotFound,
              {.reason = "it holds a blank, a control character or one of <>|\"+=;,[]*?, which "
                         "no command can carry",
               .subject = std::string(area_path),
               .todo = "move the area to a folder whose path has none of them"});
  std::optional<std::string> program = InterpreterOf(environment);
  // What an earlier listing left (or a link in its place, which goes itself)
  // must not pass for this area's listing when the interpreter writes none.
  if (!files.Remove(kDirListingFile)) {
    std::optional<DosFault> refusal = files.WouldRefuse(kDirListingFile, FileChange::kRemove);
    RaiseWith(kPathFileAccessError,
              {.reason = refusal && refusal->reason ? refusal->reason : "it cannot be removed",
               .subject = kDirListingFile,
               .todo = "remove it, or give the run's user write access to the system folder",
               .run_wide = true});
  }
  Text tail = "/C dir " + Text(area_path) + " > " + kDirListingFile;
  if (program)
    RunInterpreter(interpreter, environment, *program, tail);
  else
    built_in.Run(tail);
}

}  // namespace quorvell
