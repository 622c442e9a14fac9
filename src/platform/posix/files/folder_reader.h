// The one reader of host folders: the names a DOS name is matched among, the
// entries a listing shows and the names of a folder's files are all read
// through it, so that a read that fails part way means the same to each of
// them: the folder was not read.
#pragma once

#include <functional>

namespace quorvell {

// An entry's name, and its type as the folder tells it (DT_REG, DT_DIR,
// DT_LNK, DT_UNKNOWN, ...).
using FolderEntrySeen = std::function<void(const char* name, unsigned char type)>;

class FolderReader {
 public:
  virtual ~FolderReader() = default;
  // Calls `seen` with every entry of the folder open on `folder_fd` (an
  // O_PATH descriptor will do) but "." and "..", in no particular order.
  // 0 when the folder was read to its end; otherwise the errno of the open
  // or of the read that failed, and what `seen` was given is not the folder.
  virtual int Read(int folder_fd, const FolderEntrySeen& seen) = 0;
};

// opendir and readdir.
class HostFolderReader : public FolderReader {
 public:
  // The reader of this process.
  static HostFolderReader& Shared();
  int Read(int folder_fd, const FolderEntrySeen& seen) override;
};

}  // namespace quorvell
