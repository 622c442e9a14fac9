// doscmd: the stand-in for the DOS command interpreter. It knows one
// command, "/C dir [PATH] > FILE", and resolves names as the program does.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/dir/dir_command.h"
#include "platform/dos_names.h"
#include "platform/posix/files/host_file_service.h"
#include "platform/posix/host_environment.h"
#include "platform/posix/process/current_directory.h"
#include "platform/posix/process/write_signals.h"

int main(int argc, char** argv) {
  quorvell::IgnoreFileSizeSignal();
  quorvell::HostEnvironment environment;
  quorvell::DosNames names([&](const std::string& name) { return environment.Get(name); },
                           quorvell::HostCurrentDirectory());
  quorvell::HostFileService files(names);
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  quorvell::DirOutcome outcome;
  try {
    outcome = quorvell::RunDirCommand(arguments, files, names);
  } catch (const std::bad_alloc&) {
    // A listing it cannot finish is one the program never takes as whole.
    std::fputs("Insufficient memory\n", stderr);
    return 1;
  }
  std::string_view message = quorvell::ScreenMessage(outcome);
  if (!message.empty()) {
    std::FILE* screen = quorvell::IsWriteFailure(outcome) ? stderr : stdout;
    std::fwrite(message.data(), 1, message.size(), screen);
    std::fputc('\n', screen);
  }
  return quorvell::ExitStatus(outcome);
}
