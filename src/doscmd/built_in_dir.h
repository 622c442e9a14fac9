// The DIR command carried out inside the program, for a run without
// COMSPEC: the same code and the same file as the doscmd interpreter.
#pragma once

#include "platform/diagnostics.h"
#include "platform/dos_names.h"
#include "platform/interpreter.h"

namespace quorvell {

class BuiltInDir : public BuiltInInterpreter {
 public:
  BuiltInDir(const DosNames& names, Diagnostics& diagnostics)
      : names_(names), diagnostics_(diagnostics) {}
  // What doscmd would print goes to the diagnostics; like doscmd's exit
  // status, the outcome is not looked at.
  void Run(std::string_view tail) override;

 private:
  const DosNames& names_;
  Diagnostics& diagnostics_;
};

}  // namespace quorvell
