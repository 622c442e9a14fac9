// The file services on the host: DOS names resolved to host paths, host
// failures reported as DOS would have reported them.
#pragma once

#include "platform/dos_names.h"
#include "platform/file_service.h"
#include "platform/posix/files/resolver.h"

namespace quorvell {

class HostFileService : public FileService {
 public:
  explicit HostFileService(const DosNames& names) : resolver_(names) {}

  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override;
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override;
  bool Remove(std::string_view dos_name) override;
  // The folder's names are read once; each file is then matched among them
  // as the resolver matches the last component of a name.
  std::unique_ptr<FolderFiles> OpenFolder(std::string_view dos_folder) override;

 private:
  HostResolver resolver_;
};

// A host path to what a DOS name stands for (for starting a program), or the
// raised error when the name cannot lead there.
std::string HostPathOrRaise(const DosNames& names, std::string_view dos_name,
                            bool for_creation = false);

}  // namespace quorvell
