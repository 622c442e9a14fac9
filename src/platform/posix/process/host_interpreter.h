// The command interpreter started as a host process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/interpreter.h"
#include "platform/wait_wake.h"

namespace quorvell {

// Started directly with posix_spawn, never through a shell, in a process
// group of its own. What it prints goes to `diagnostics` line by line; one
// still running after its bound is killed with its group (error 51).
class HostCommandInterpreter : public CommandInterpreter {
 public:
  HostCommandInterpreter(const DosNames& names, const Environment& environment,
                         Diagnostics& diagnostics)
      : names_(names), environment_(environment), diagnostics_(diagnostics) {}
  void Run(std::string_view program, std::string_view tail) override;
  // Looked after while the interpreter runs, so that a resize is drawn then.
  void set_wake(WaitWake wake) { wake_ = std::move(wake); }
  // NAME=value variables the interpreter gets besides the program's own
  // environment (the drives of the settings file).
  void set_added_environment(std::vector<std::string> variables) {
    added_environment_ = std::move(variables);
  }

 private:
  // Read at the first start, so that a run that starts nothing never
  // complains about the setting.
  std::chrono::seconds Bound();

  const DosNames& names_;
  const Environment& environment_;
  Diagnostics& diagnostics_;
  std::optional<std::chrono::seconds> bound_;
  WaitWake wake_;
  std::vector<std::string> added_environment_;
};

// The spawn error of a program that cannot start, as the program's error.
int ErrorNumberForSpawnError(int error);

}  // namespace quorvell
