/*
 * Runs one check of the board in the current folder and turns its result into output and an exit
 * status. The settings come first, the DOS names are built from them and the current directory,
 * and the file services from the names; CheckBoard is then handed these together with the archive
 * service. Complaints, notes and errors go to the diagnostics, and the report alone goes to
 * standard output.
 */
#include "check/entry.h"

#include <string>

#include "check/check_report.h"
#include "platform/archive/helper_archive_service.h"
#include "platform/out_of_memory.h"
#include "platform/posix/files/host_file_service.h"
#include "platform/posix/host_diagnostics.h"
#include "platform/posix/host_environment.h"
#include "platform/posix/host_settings.h"
#include "platform/posix/process/archive_reader_process.h"
#include "platform/posix/process/current_directory.h"
#include "platform/posix/process/write_signals.h"
#include "platform/posix/write_all.h"

namespace quorvell {

namespace {
constexpr char kUsage[] = "usage: quorvell-check (in the board's system folder; no arguments)";
}  // namespace

int RunCheckOnHost(int argc, const char* const*) {
  // Called before the settings and services are set up, so that running out of memory there
  // arrives in the handler below as a Failure numbered kOutOfMemory.
  RaiseErrorSevenOnFailedAllocation();
  HostDiagnostics diagnostics("quorvell-check");
  if (argc > 1) {
    diagnostics.Report(kUsage);
    return kCheckImpossible;
  }
  // A closed pipe is a failed write, told by the exit status, not a signal.
  IgnoreWriteSignals();
  try {
    HostEnvironment host_environment;
    Settings environment = ReadHostSettings(host_environment);
    for (const std::string& line : environment.file().complaints) diagnostics.Report(line);
    // Not findings: what the board is checked under.
    for (const std::string& line : SettingsInForce(environment))
      diagnostics.Report("setting " + line);
    // The lambda reads environment by reference, so environment must be declared before names and
    // outlive it.
    DosNames names([&](const std::string& name) { return environment.Get(name); },
                   HostCurrentDirectory());
    HostFileService files(names);
    HostArchiveReaderStarter reader;
    HelperArchiveService archives(reader);

    BoardReport report = CheckBoard(files, names, environment, archives);
    for (const std::string& note : report.setup_notes) diagnostics.Report(note);
    int status = CheckExitStatus(report);
    if (status == kCheckImpossible) diagnostics.Report(kNoConfigurationMessage);
    // The report is written even when the status is kCheckImpossible. A failed write overrides the
    // computed status, since a caller could otherwise take a cut-off report for a whole one.
    if (!WriteToStandardOutput(ReportText(report))) return kCheckImpossible;
    return status;
  } catch (const Failure& failure) {
    // Each area's failures are findings; this is one outside them all.
    diagnostics.Report("error " + std::to_string(failure.number()) +
                       (failure.number() == kOutOfMemory ? " (not enough memory)" : "") +
                       ": the board could not be checked");
    return kCheckImpossible;
  }
}

}  // namespace quorvell
