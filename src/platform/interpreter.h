// Loading and running the command interpreter with a command tail, and
// waiting for it, as the DOS program services did.
#pragma once

#include <string_view>

namespace quorvell {

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs `program` (a DOS name or host path) with `tail` split at blanks and
  // waits for it. Raises the program's error number when it cannot start;
  // its exit status is not looked at.
  virtual void Run(std::string_view program, std::string_view tail) = 0;
};

// The interpreter of the program's own, used when COMSPEC is absent: it
// carries out the command tail in this process. What it would print goes to
// the run's diagnostics.
class BuiltInInterpreter {
 public:
  virtual ~BuiltInInterpreter() = default;
  virtual void Run(std::string_view tail) = 0;
};

}  // namespace quorvell
