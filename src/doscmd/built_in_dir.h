// The DIR command carried out inside the program, for a run without
// COMSPEC: the same code and the same file as the doscmd interpreter.
#pragma once

#include <chrono>

#include "platform/diagnostics.h"
#include "platform/dos_names.h"
#include "platform/interpreter.h"

namespace quorvell {

class BuiltInDir : public BuiltInInterpreter {
 public:
  // `look_up_delay` is added to every look-up of a folder entry, to play a
  // slow network file system.
  BuiltInDir(const DosNames& names, Diagnostics& diagnostics,
             std::chrono::microseconds look_up_delay = std::chrono::microseconds(0))
      : names_(names), diagnostics_(diagnostics), look_up_delay_(look_up_delay) {}
  // What doscmd would print goes to the diagnostics; like doscmd's exit
  // status, the outcome is not looked at.
  void Run(std::string_view tail) override;

 private:
  const DosNames& names_;
  Diagnostics& diagnostics_;
  std::chrono::microseconds look_up_delay_;
};

}  // namespace quorvell
