// The DIR command carried out inside the program, for a run without
// COMSPEC: the same code as the doscmd interpreter, the same file through
// the run's file services (in a board check, a listing held in memory).
#pragma once

#include <string_view>

#include "platform/diagnostics.h"
#include "platform/dir/dir_command.h"
#include "platform/dos_names.h"
#include "platform/file_service.h"
#include "platform/interpreter.h"

namespace quorvell {

class BuiltInDir : public BuiltInInterpreter {
 public:
  BuiltInDir(FileService& files, const DosNames& names, Diagnostics& diagnostics)
      : files_(files), names_(names), diagnostics_(diagnostics) {}
  // What doscmd would print goes to the diagnostics, but for a listing file
  // it could not write: that is said by ListingTrouble, for the line of the
  // failure that follows. Like doscmd's exit status, the outcome is not
  // looked at by the run.
  void Run(std::string_view tail) override;
  std::optional<FailureDetails> ListingTrouble() const override;
  // Whether the last command listed a folder (not one of DIR's messages).
  bool listed() const { return outcome_ == DirOutcome::kListed; }
  std::vector<LeftOutEntry> TakeLeftOut() override { return std::move(left_out_); }
  std::optional<std::vector<CaseTwin>> CaseTwinsListed() const override;

 private:
  FileService& files_;
  const DosNames& names_;
  Diagnostics& diagnostics_;
  bool ran_ = false;  // never, when COMSPEC names the interpreter
  DirOutcome outcome_ = DirOutcome::kBadCommand;
  std::optional<DosFault> fault_;  // what the host said of the listing file
  std::vector<LeftOutEntry> left_out_;
  std::vector<CaseTwin> twins_;
};

}  // namespace quorvell
