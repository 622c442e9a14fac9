#include "platform/posix/host_board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvell {

HostBoardLock::~HostBoardLock() {
  if (fd_ >= 0) close(fd_);
}

LockAttempt HostBoardLock::TakeExclusive() {
  if (fd_ < 0) {
    // Close-on-exec: an interpreter that outlived us must not keep the board.
    fd_ = open(folder_, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return {LockOutcome::kRefused, std::strerror(errno)};
  }
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return {LockOutcome::kTaken, {}};
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return {LockOutcome::kHeldElsewhere, {}};
    // EOPNOTSUPP, ENOLCK, EINVAL and the like: a file system without locks.
    LockAttempt refused{LockOutcome::kRefused, std::strerror(errno)};
    close(fd_);
    fd_ = -1;
    return refused;
  }
}

}  // namespace quorvell
