/*
 * Builds the host's services, wires them into a RunState, runs the program and returns its status.
 * Each service is made before those that refer to it, and hooks may put a layer over the files and
 * the display before the run sees them. At the end the terminal is finished first and the held
 * findings are released after it.
 */
#include "run/host_program.h"

#include <unistd.h>

#include "platform/comspec.h"
#include "platform/diagnostics.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/host_file_service.h"
#include "platform/host_process.h"
#include "platform/host_interpreter.h"
#include "run/run_state.h"
#include "run/start.h"
#include "screen/host_terminal.h"
#include "screen/screen.h"

namespace quorvell {

int RunOnHost(int argc, const char* const* argv, const HostHooks& hooks) {
  DefaultComspecToInstalledInterpreter();
  HostEnvironment environment;
  // The lookup holds a reference to the environment, which therefore has to outlive the names.
  DosNames names([&](const std::string& name) { return environment.Get(name); },
                 HostCurrentDirectory());
  HostFileService host_files(names);
  // Stays null without a hook. Declared after host_files, so that a layer goes before the service
  // it was given.
  std::unique_ptr<FileService> wrapped_files;
  FileService* files = &host_files;
  if (hooks.wrap_files) files = (wrapped_files = hooks.wrap_files(host_files)).get();
  HostCommandInterpreter interpreter(names);

  std::unique_ptr<HostTerminal> terminal = HostTerminal::Open();
  std::unique_ptr<Display> wrapped_display;
  Display* display = &terminal->display();
  if (hooks.wrap_display) display = (wrapped_display = hooks.wrap_display(*display)).get();

  // Findings wait for the final screen when they would land on the live one.
  HostDiagnostics diagnostics("quorv200");
  if (terminal->live() && isatty(STDERR_FILENO)) diagnostics.Hold();

  Screen screen(*display, terminal->keyboard());
  RunState run(screen, *files, interpreter, environment, diagnostics);
  int status = RunProgram(run, CommandTail(argc, argv));
  terminal->Finish(screen);
  diagnostics.Release();
  return status;
}

}  // namespace quorvell
