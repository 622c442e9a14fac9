// doscmd: the stand-in for the DOS command interpreter. It knows one
// command, "/C dir [PATH] > FILE", and resolves names as the program does.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "doscmd/dir_command.h"
#include "platform/dos_names.h"
#include "platform/environment.h"

namespace {

std::string CurrentDirectory() {
  std::string path(4096, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  quorvell::HostEnvironment environment;
  quorvell::DosNames names(
      [&](const std::string& name) { return environment.Get(name); }, CurrentDirectory());
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  quorvell::DirOutcome outcome = quorvell::RunDirCommand(arguments, names);
  std::string_view message = quorvell::ScreenMessage(outcome);
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
  }
  return quorvell::ExitStatus(outcome);
}
