// Keeps a second run off a board while one run works on it.
#pragma once

#include <string>

namespace quorvell {

enum class LockOutcome {
  kTaken,          // this run holds the board until it ends
  kHeldElsewhere,  // another run holds it
  kRefused,        // the file system cannot lock the folder; nothing is held
};

struct LockAttempt {
  LockOutcome outcome;
  std::string reason;  // why, when refused (the host's words)
};

class BoardLock {
 public:
  virtual ~BoardLock() = default;
  // Never waits: a board that is held is reported at once.
  virtual LockAttempt TakeExclusive() = 0;
};

}  // namespace quorvell
