// Loading and running the command interpreter with a command tail, and
// waiting for it, as the DOS program services did.
#pragma once

#include <string_view>

#include "platform/dos_names.h"

namespace quorvell {

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs `program` (a DOS name or host path) with `tail` split at blanks and
  // waits for it. Raises the program's error number when it cannot start;
  // its exit status is not looked at.
  virtual void Run(std::string_view program, std::string_view tail) = 0;
};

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
