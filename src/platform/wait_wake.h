// What a wait looks after besides what it waits for: a descriptor that turns
// readable when the screen wants drawing again (a resize, a return from a
// stop), so that it is drawn at once, not when the wait is over.
#pragma once

#include <functional>

namespace quorvell {

struct WaitWake {
  int fd = -1;  // non-blocking; emptied when it turns readable
  std::function<void()> on_wake;
};

}  // namespace quorvell
