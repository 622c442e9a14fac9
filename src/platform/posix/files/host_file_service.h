// The file services on the host: DOS names resolved to host paths, host
// failures reported as DOS would have reported them.
#pragma once

#include <chrono>

#include "platform/dos_names.h"
#include "platform/file_service.h"
#include "platform/posix/files/folder_reader.h"
#include "platform/posix/files/resolver.h"

namespace quorvell {

class HostFileService : public FileService {
 public:
  // Folders are read through `reader`; `look_up_delay` is added to every
  // look-up of an entry for a listing, to play a slow network file system.
  explicit HostFileService(const DosNames& names,
                           FolderReader& reader = HostFolderReader::Shared(),
                           std::chrono::microseconds look_up_delay = {})
      : resolver_(names, reader), reader_(reader), look_up_delay_(look_up_delay) {}

  std::unique_ptr<InputFile> OpenForReading(std::string_view dos_name) override;
  std::unique_ptr<OutputFile> OpenForAppending(std::string_view dos_name) override;
  // Opened for reading and writing where the file may be written, read-only
  // otherwise; the appender's Lock takes an open file description lock.
  ReadThenAppend OpenForReadingThenAppending(std::string_view dos_name) override;
  std::optional<FileFacts> Facts(std::string_view dos_name) override;
  bool Remove(std::string_view dos_name) override;
  // The folder's names are read once; each file is then matched among them
  // as the resolver matches the last component of a name.
  std::unique_ptr<FolderFiles> OpenFolder(std::string_view dos_folder) override;

  std::variant<FolderContents, DosFault> ReadFolder(std::string_view dos_folder,
                                                    const NameFilter& wanted) override;
  std::variant<std::unique_ptr<WholeFile>, DosFault> CreateWhole(
      std::string_view dos_name) override;
  std::optional<std::vector<std::string>> FolderNames(std::string_view dos_folder) override;
  bool IsInFolder(std::string_view dos_name, std::string_view dos_folder) override;
  // With faccessat and the effective ids, as the change itself would be
  // judged; the sticky rule of a folder is applied to a removal by hand.
  std::optional<DosFault> WouldRefuse(std::string_view dos_name, FileChange change) override;

 private:
  HostResolver resolver_;
  FolderReader& reader_;
  std::chrono::microseconds look_up_delay_;
};

// A host path to what a DOS name stands for (for starting a program), or the
// raised error when the name cannot lead there.
std::string HostPathOrRaise(const DosNames& names, std::string_view dos_name,
                            bool for_creation = false);

}  // namespace quorvell
