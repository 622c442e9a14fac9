/*
 * Checks the board in the current folder, prints the report on standard output and returns the
 * exit status. DOS names are resolved with the environment and the current directory, and files
 * are reached through those names. An argument of any kind ends the run with the usage text before
 * the board is looked at.
 */
#include "check/host_check.h"

#include <unistd.h>

#include <csignal>
#include <string>

#include "check/check_report.h"
#include "platform/diagnostics.h"
#include "platform/host_file_service.h"
#include "platform/host_process.h"
#include "platform/write_all.h"

namespace quorvell {

namespace {
constexpr char kUsage[] = "usage: quorvell-check (in the board's system folder; no arguments)";
}  // namespace

int RunCheckOnHost(int argc, const char* const*) {
  HostDiagnostics diagnostics("quorvell-check");
  if (argc > 1) {
    diagnostics.Report(kUsage);
    return kCheckImpossible;
  }
  // A closed pipe is a failed write, told by the exit status, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  HostEnvironment environment;
  DosNames names([&](const std::string& name) { return environment.Get(name); },
                 HostCurrentDirectory());
  HostFileService files(names);

  BoardReport report = CheckBoard(files, names, environment);
  int status = CheckExitStatus(report);
  if (status == kCheckImpossible) diagnostics.Report(kNoConfigurationMessage);
  // Output that fails overrides the computed status, so a success status implies a report that was
  // written.
  if (!WriteAll(STDOUT_FILENO, ReportText(report))) return kCheckImpossible;
  return status;
}

}  // namespace quorvell
