// The board lock on the host: flock on the system folder itself, which a
// killed run gives up with its last descriptor and which leaves nothing new
// in the folder.
#pragma once

#include "platform/board_lock.h"

namespace quorvell {

class HostBoardLock : public BoardLock {
 public:
  // `folder` is the system folder as the host names it ("." for the current
  // directory, which still works when the folder cannot be named).
  explicit HostBoardLock(const char* folder = ".") : folder_(folder) {}
  ~HostBoardLock() override;
  HostBoardLock(const HostBoardLock&) = delete;
  HostBoardLock& operator=(const HostBoardLock&) = delete;

  LockAttempt TakeExclusive() override;

 private:
  const char* folder_;
  int fd_ = -1;
};

}  // namespace quorvell
