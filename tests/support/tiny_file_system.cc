/*
 * Mounts a size-limited tmpfs on construction and remembers whether that worked, so the destructor
 * detaches only a mount that this object made.
 */
#include "support/tiny_file_system.h"

#include <sys/mount.h>

#include "support/board.h"

namespace quorvell::testing {

TinyFileSystem::TinyFileSystem(const std::string& folder, const std::string& size)
    : folder_(folder) {
  MakeFolders(folder_);
  std::string options = "mode=0755,size=" + size;
  mounted_ = mount("quorvell-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.c_str()) == 0;
}

TinyFileSystem::~TinyFileSystem() {
  // MNT_DETACH takes the mount out of the tree at once, even while a file in it is still open.
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace quorvell::testing
