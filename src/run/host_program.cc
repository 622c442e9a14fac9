#include "run/host_program.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/host_file_service.h"
#include "platform/interpreter.h"
#include "run/run_state.h"
#include "run/start.h"
#include "screen/host_terminal.h"
#include "screen/screen.h"

namespace quorvell {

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

std::string ProgramFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return ".";
  path.resize(static_cast<std::size_t>(length));
  auto slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int RunOnHost(int argc, const char* const* argv, const HostHooks& hooks) {
  // DOS always sets COMSPEC; here it is the interpreter installed beside us.
  if (std::getenv("COMSPEC") == nullptr)
    setenv("COMSPEC", (ProgramFolder() + "/doscmd").c_str(), 1);

  HostEnvironment environment;
  DosNames names([&](const std::string& name) { return environment.Get(name); },
                 CurrentDirectory());
  HostFileService host_files(names);
  std::unique_ptr<FileService> wrapped_files;
  FileService* files = &host_files;
  if (hooks.wrap_files) files = (wrapped_files = hooks.wrap_files(host_files)).get();
  HostCommandInterpreter interpreter(names);

  std::unique_ptr<HostTerminal> terminal = HostTerminal::Open();
  std::unique_ptr<Display> wrapped_display;
  Display* display = &terminal->display();
  if (hooks.wrap_display) display = (wrapped_display = hooks.wrap_display(*display)).get();

  Screen screen(*display, terminal->keyboard());
  RunState run(screen, *files, interpreter, environment);
  int status = RunProgram(run, CommandTail(argc, argv));
  terminal->Finish(screen);
  return status;
}

}  // namespace quorvell
