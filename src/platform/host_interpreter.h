// The command interpreter started as a host process.
#pragma once

#include <string_view>

#include "platform/dos_names.h"
#include "platform/interpreter.h"

namespace quorvell {

// Started directly with posix_spawn, never through a shell.
class HostCommandInterpreter : public CommandInterpreter {
 public:
  explicit HostCommandInterpreter(const DosNames& names) : names_(names) {}
  void Run(std::string_view program, std::string_view tail) override;

 private:
  const DosNames& names_;
};

// The spawn error of a program that cannot start, as the program's error.
int ErrorNumberForSpawnError(int error);

}  // namespace quorvell
