/*
 * Asks getcwd for the name, doubling a 4096-byte buffer until the name and its closing zero fit.
 */
#include "platform/posix/process/current_directory.h"

#include <unistd.h>

#include <cerrno>

namespace quorvell {

std::string HostCurrentDirectory() {
  std::string path(4096, '\0');
  while (getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) return "/";
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return path;
}

}  // namespace quorvell
