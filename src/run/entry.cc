#include "run/entry.h"

#include <chrono>
#include <optional>
#include <string>

#include "platform/archive/helper_archive_service.h"
#include "platform/dir/built_in_dir.h"
#include "platform/dos_names.h"
#include "platform/out_of_memory.h"
#include "platform/posix/files/host_file_service.h"
#include "platform/posix/host_board_lock.h"
#include "platform/posix/host_diagnostics.h"
#include "platform/posix/host_environment.h"
#include "platform/posix/host_run_log.h"
#include "platform/posix/host_settings.h"
#include "platform/posix/process/archive_reader_process.h"
#include "platform/posix/process/child_group.h"
#include "platform/posix/process/current_directory.h"
#include "platform/posix/process/ending_signals.h"
#include "platform/posix/process/host_interpreter.h"
#include "platform/posix/process/write_signals.h"
#include "platform/posix/write_all.h"
#include "run/board_guard.h"
#include "run/run_log_events.h"
#include "run/run_state.h"
#include "run/start.h"
#include "screen/posix/host_terminal.h"
#include "screen/screen.h"

namespace quorvell {

namespace {

int RunWithHostServices(int argc, const char* const* argv, const HostHooks& hooks) {
  auto started = std::chrono::steady_clock::now();
  // A closed pipe or a file-size limit fails the write, and the run says so.
  IgnoreWriteSignals();
  // Any other signal that ends the run ends its interpreter too, and leaves
  // the run's end in its log.
  ending_signals::Install();
  HostEnvironment host_environment;
  Settings environment = ReadHostSettings(host_environment);
  HostDiagnostics host_diagnostics("quorv200");
  // A log asked for but not to be had ends the run before it touches anything:
  // an unattended run must not go unrecorded.
  std::unique_ptr<HostRunLog> log_file;
  if (std::optional<std::string> log_path = environment.Get("QUORVELL_LOG");
      log_path && !log_path->empty()) {
    std::string why;
    log_file = HostRunLog::Open(*log_path, "quorv200", host_diagnostics, why);
    if (!log_file) {
      for (const std::string& line : environment.file().complaints) host_diagnostics.Report(line);
      host_diagnostics.Report("cannot open the run log " + *log_path + " (" + why +
                              "): set QUORVELL_LOG to a file this user can append to");
      return kExitFailure;
    }
  }
  if (log_file) log_file->EndOnSignals(started);
  RunLog& log = log_file ? static_cast<RunLog&>(*log_file) : DiscardedRunLog();
  LoggedDiagnostics diagnostics(host_diagnostics, log);

  DosNames names([&](const std::string& name) { return environment.Get(name); },
                 HostCurrentDirectory());
  std::unique_ptr<FolderReader> wrapped_reader;
  FolderReader* reader = &HostFolderReader::Shared();
  if (hooks.wrap_folder_reader) reader = (wrapped_reader = hooks.wrap_folder_reader(*reader)).get();
  HostFileService host_files(names, *reader, hooks.look_up_delay);
  std::unique_ptr<FileService> wrapped_files;
  FileService* files = &host_files;
  if (hooks.wrap_files) files = (wrapped_files = hooks.wrap_files(host_files)).get();
  HostCommandInterpreter interpreter(names, environment, diagnostics);
  interpreter.set_added_environment(environment.FileDriveVariables());
  HostArchiveReaderStarter archive_reader;
  HelperArchiveService archives(archive_reader);

  Text command_tail = CommandTail(argc, argv);
  // Before the terminal is touched: a run kept off the board leaves the
  // screen as it was and writes nothing on standard output.
  std::string system_folder = HostCurrentDirectory();
  LogStart(log, ModeOfSwitch(command_tail), system_folder);
  HostBoardLock board_lock;
  if (std::optional<int> status = GuardBoard(command_tail, board_lock, system_folder, diagnostics)) {
    LogEnd(log, 0, 0, *status, std::chrono::steady_clock::now() - started);
    return *status;
  }
  // Said once the run has the board: a run kept off it says one line only.
  for (const std::string& line : environment.file().complaints) diagnostics.Report(line);

  // Whatever ends the run, SIGKILL too, ends what its interpreter started:
  // the watcher is forked here, before any thread of the run has started,
  // and only for a run that starts an interpreter.
  if (std::optional<std::string> comspec = environment.Get("COMSPEC");
      comspec && comspec->find_first_not_of(' ') != std::string::npos &&
      ModeOfSwitch(command_tail) != RunMode::kUndecided)
    child_group::StartWatcher();

  std::unique_ptr<Terminal> terminal =
      OpenHostTerminal(ModeOfSwitch(command_tail) == RunMode::kManual);
  std::unique_ptr<Display> wrapped_display;
  Display* display = &terminal->display();
  if (hooks.wrap_display) display = (wrapped_display = hooks.wrap_display(*display)).get();
  interpreter.set_wake(terminal->wake());

  // Findings wait for the final screen when they would land on the live one.
  if (terminal->screen_over_standard_error()) host_diagnostics.Hold();

  Screen screen(*display, terminal->keyboard());
  BuiltInDir built_in_interpreter(*files, names, diagnostics);
  RunState run(screen, *files, interpreter, built_in_interpreter, environment, diagnostics,
               log, archives);
  int status = RunProgram(run, command_tail);
  if (!terminal->Finish(screen)) status = kExitFailure;
  child_group::StopWatcher();
  LogEnd(log, run.area_count, run.new_file_count, status,
         std::chrono::steady_clock::now() - started);
  host_diagnostics.Release();
  return status;
}

}  // namespace

int RunOnHost(int argc, const char* const* argv, const HostHooks& hooks) {
  RaiseErrorSevenOnFailedAllocation();
  try {
    return RunWithHostServices(argc, argv, hooks);
  } catch (const OutOfMemoryFailure&) {
    // Only before the run's traps are armed: there is no screen to show it on.
    static constexpr char kMessage[] = "quorv200: not enough memory to start\n";
    WriteToStandardError(std::string_view(kMessage, sizeof kMessage - 1));
    return kExitFailure;
  }
}

}  // namespace quorvell
