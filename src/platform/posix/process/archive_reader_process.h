// The archive reader program as a host process: started with posix_spawn
// (never a fork of the running program, whose threads a child would not
// have), its standard input and output one socket, its limits set by
// itself before it reads anything, ended with SIGKILL when the run ends it
// or a signal ends the run, and by the kernel when the run is gone, however
// it ends (SIGKILL too).
#pragma once

#include <optional>
#include <string>

#include "platform/helper_process.h"

namespace quorvell {

// Where the reader is: the install's folder for it, relative to the running
// program's, or (in a build tree) beside the running program. Empty when
// it is in neither.
std::string ArchiveReaderPath();

class HostArchiveReaderStarter : public HelperStarter {
 public:
  // The reader at ArchiveReaderPath(), looked for when first started (a run
  // that reads no archive never looks).
  HostArchiveReaderStarter() = default;
  explicit HostArchiveReaderStarter(std::string program) : program_(std::move(program)) {}
  std::unique_ptr<HelperProcess> Start(const HelperLimits& limits) override;

 private:
  std::optional<std::string> program_;
};

}  // namespace quorvell
