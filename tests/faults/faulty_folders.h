// The host's reading of folders, but for the reads that a fault plan stops
// part way.
#pragma once

#include "faults/fault_plan.h"
#include "platform/posix/files/folder_reader.h"

namespace quorvell::faults {

class FaultyFolderReader : public FolderReader {
 public:
  FaultyFolderReader(FolderReader& host, FaultPlan plan);
  int Read(int folder_fd, const FolderEntrySeen& seen) override;

 private:
  FolderReader& host_;
  FaultPlan plan_;
  std::vector<bool> fired_;  // one for each rule
};

}  // namespace quorvell::faults
