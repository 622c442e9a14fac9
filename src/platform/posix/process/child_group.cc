#include "platform/posix/process/child_group.h"

#include <signal.h>

#include <atomic>

namespace quorvell::child_group {

namespace {
std::atomic<pid_t> remembered{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");
}  // namespace

void Remember(pid_t group) { remembered.store(group, std::memory_order_release); }

void Forget() { remembered.store(0, std::memory_order_release); }

void KillRemembered() {
  pid_t group = remembered.load(std::memory_order_acquire);
  if (group > 0) kill(-group, SIGKILL);
}

}  // namespace quorvell::child_group
