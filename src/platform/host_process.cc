/*
 * Asks the host for the current directory and the executable's folder, with a fallback for each.
 */
#include "platform/host_process.h"

#include <unistd.h>

#include <cerrno>

namespace quorvell {

std::string HostCurrentDirectory() {
  std::string path(4096, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    // The buffer was too small: 4096 bytes become 8192.
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

std::string HostProgramFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return ".";
  // readlink writes no final NUL, so its count sets the length.
  path.resize(static_cast<std::size_t>(length));
  auto slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace quorvell
