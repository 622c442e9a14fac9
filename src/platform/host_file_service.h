// The file services on the host: DOS names resolved to host paths, host
// failures reported as DOS would have reported them.
#pragma once

#include "platform/dos_names.h"
#include "platform/file_service.h"

namespace quorvell {

class HostFileService : public FileService {
 public:
  explicit HostFileService(const DosNames& names) : names_(names) {}

  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override;
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override;

 private:
  const DosNames& names_;
};

// The host path of a DOS name, or the raised error for an invalid drive.
std::string HostPathOrRaise(const DosNames& names, std::string_view dos_name,
                            bool for_creation = false);

}  // namespace quorvell
