// File services that pass everything to the host's but fail the appending
// opens and line writes that a fault plan names.
#pragma once

#include <memory>

#include "faults/fault_plan.h"
#include "platform/file_service.h"

namespace quorvell::faults {

class FaultyFileService : public FileService {
 public:
  FaultyFileService(FileService& host, FaultPlan plan);
  ~FaultyFileService() override;

  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override;
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override;
  ReadThenAppend OpenForReadingThenAppending(std::string_view dos_name) override {
    return host_.OpenForReadingThenAppending(dos_name);
  }
  // Each start of appends counts as an open for appending, whether it opens
  // the name or goes on through the file the keys were read from.
  std::unique_ptr<OutputFile> StartAppending(std::string_view dos_name,
                                             std::unique_ptr<OutputFile> opened) override;
  bool Remove(std::string_view dos_name) override { return host_.Remove(dos_name); }
  std::optional<FileFacts> Facts(std::string_view dos_name) override {
    return host_.Facts(dos_name);
  }
  std::variant<FolderContents, DosFault> ReadFolder(std::string_view dos_folder,
                                                    const NameFilter& wanted) override {
    return host_.ReadFolder(dos_folder, wanted);
  }
  std::variant<std::unique_ptr<WholeFile>, DosFault> CreateWhole(
      std::string_view dos_name) override {
    return host_.CreateWhole(dos_name);
  }
  std::optional<std::vector<std::string>> FolderNames(std::string_view dos_folder) override {
    return host_.FolderNames(dos_folder);
  }
  bool IsInFolder(std::string_view dos_name, std::string_view dos_folder) override {
    return host_.IsInFolder(dos_name, dos_folder);
  }
  std::optional<DosFault> WouldRefuse(std::string_view dos_name, FileChange change) override {
    return host_.WouldRefuse(dos_name, change);
  }

  // Shared by every file this service opened, so that counts cover the run.
  struct Counters;

 private:
  FileService& host_;
  std::shared_ptr<Counters> counters_;
};

}  // namespace quorvell::faults
