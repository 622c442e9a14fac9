/*
 * Calls write() until no bytes are left, with the two standard streams going through the same
 * loop.
 */
#include "platform/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace quorvell {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // If 4096 of 10000 bytes were taken, the next turn offers the remaining 5904.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteToStandardOutput(std::string_view bytes) { return WriteAll(STDOUT_FILENO, bytes); }

bool WriteToStandardError(std::string_view bytes) { return WriteAll(STDERR_FILENO, bytes); }

}  // namespace quorvell
