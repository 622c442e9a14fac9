// A small tmpfs mounted for the tests of a file system that fills up.
#pragma once

#include <string>

namespace quorvell::testing {

// Mounted on `folder` (made when missing) for the life of the object, with
// room for `size` bytes ("64k"); always unmounted. Mounting needs root.
class TinyFileSystem {
 public:
  TinyFileSystem(const std::string& folder, const std::string& size);
  ~TinyFileSystem();
  TinyFileSystem(const TinyFileSystem&) = delete;
  TinyFileSystem& operator=(const TinyFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

}  // namespace quorvell::testing
