// The command interpreter of a board check: the DIR code of doscmd run in
// process, its listing handed to the check's file services instead of a
// temporary file.
#pragma once

#include "check/dry_run_files.h"
#include "platform/dos_names.h"
#include "platform/interpreter.h"

namespace quorvell {

// The run's built-in interpreter, which a check always uses: the check's
// environment has no COMSPEC.
class InProcessListing : public BuiltInInterpreter {
 public:
  InProcessListing(const DosNames& names, DryRunFiles& files) : names_(names), files_(files) {}

  // Takes the "/C dir PATH > FILE" the run would carry out; any other
  // command lists nothing.
  void Run(std::string_view tail) override;
  // Whether the last command listed a folder (not one of DIR's messages).
  bool listed() const { return listed_; }

 private:
  const DosNames& names_;
  DryRunFiles& files_;
  bool listed_ = false;
};

}  // namespace quorvell
