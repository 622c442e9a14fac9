/*
 * Runs one program to its end and turns a failed start or an overrun into a raised error. Run
 * resolves the name to a host path, which serves both as the file to start and as the first
 * argument, passes the output through a line splitter to the diagnostics, and then looks at how
 * the run ended. Bound reads the time limit once and keeps it for later runs.
 */
#include "platform/posix/process/host_interpreter.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/interpreter.h"
#include "platform/output_lines.h"
#include "platform/posix/files/errno_faults.h"
#include "platform/posix/files/host_file_service.h"
#include "platform/posix/process/child_process.h"

namespace quorvell {

int ErrorNumberForSpawnError(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kPathFileAccessError;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return kOutOfMemory;
    default:
      return kOtherDeviceFailure;
  }
}

void HostCommandInterpreter::Run(std::string_view program, std::string_view tail) {
  std::string path = HostPathOrRaise(names_, program);
  std::vector<std::string> words{path};
  for (std::string& word : TailWords(tail)) words.push_back(std::move(word));

  OutputLines lines([this](std::string_view line) { diagnostics_.Report(line); });
  std::chrono::seconds bound = Bound();
  ChildRun run = RunChildProcess(path, words, bound,
                                 [&](std::string_view bytes) { lines.Add(bytes); }, wake_,
                                 added_environment_);
  // Comes before the raises below, so that a last line without a line end is still reported when
  // the run fails.
  lines.Finish();
  int error = run.spawn_error;
  if (error == ENOENT) {
    // A missing folder on the way is "path not found", not a missing file.
    std::string folder = path.substr(0, path.find_last_of('/'));
    struct stat info;
    // An empty folder means the file is directly under the root, so there is nothing to look up.
    if (!folder.empty() && (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)))
      RaiseBecause(kPathNotFound, HostReason(ENOENT, /*missing_file_in_existing_folder=*/false));
  }
  if (error != 0) RaiseBecause(ErrorNumberForSpawnError(error), HostReason(error));
  if (run.killed_at_bound)
    RaiseWith(kOtherDeviceFailure,
              {.reason = "it was still running after " + std::to_string(bound.count()) +
                         " seconds (QUORVELL_INTERPRETER_SECONDS) and was killed",
               .run_wide = true});
}

std::chrono::seconds HostCommandInterpreter::Bound() {
  // Storing the result also keeps a complaint about an unusable setting from being repeated.
  if (!bound_) {
    InterpreterBound bound =
        InterpreterBoundFrom(environment_.Get("QUORVELL_INTERPRETER_SECONDS"));
    if (bound.complaint) diagnostics_.Report(*bound.complaint);
    bound_ = bound.seconds;
  }
  return *bound_;
}

}  // namespace quorvell
