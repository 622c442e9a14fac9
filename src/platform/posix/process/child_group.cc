#include "platform/posix/process/child_group.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace quorvell::child_group {

namespace {
std::atomic<pid_t> remembered{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");
// The writing end of the watcher's pipe; -1 without a watcher.
std::atomic<int> watcher_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
pid_t watcher_pid = 0;

// One message a group: its id, or 0 once it is gone. A write this small is
// never split, and never waits: a watcher that reads no more only misses it.
void Tell(pid_t group) {
  int fd = watcher_fd.load(std::memory_order_acquire);
  if (fd < 0) return;
  ssize_t written;
  do {
    written = write(fd, &group, sizeof group);
  } while (written < 0 && errno == EINTR);
}

// The watcher's whole life, in the forked process: only calls that are
// safe after a fork, and never a return into the program.
[[noreturn]] void Watch(int from_run) {
  setpgid(0, 0);
  for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Nothing of the run's stays open here: not its output (a reader would
  // wait for the watcher), not its locks, not its log.
  if (from_run != 3) {
    dup2(from_run, 3);
    from_run = 3;
  }
  int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd)
    if (null >= 0 && null != fd) dup2(null, fd);
  if (syscall(SYS_close_range, 4u, ~0u, 0u) != 0)
    for (int fd = 4; fd < 65536; ++fd) close(fd);

  pid_t last = 0;
  unsigned char message[sizeof(pid_t)];
  std::size_t filled = 0;
  for (;;) {
    ssize_t got = read(from_run, message + filled, sizeof message - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the run is gone: no other process holds the pipe
    filled += static_cast<std::size_t>(got);
    if (filled < sizeof message) continue;
    __builtin_memcpy(&last, message, sizeof last);
    filled = 0;
  }
  if (last > 0) kill(-last, SIGKILL);
  _exit(0);
}

}  // namespace

void Remember(pid_t group) {
  remembered.store(group, std::memory_order_release);
  Tell(group);
}

void Forget() {
  remembered.store(0, std::memory_order_release);
  Tell(0);
}

void KillRemembered() {
  pid_t group = remembered.load(std::memory_order_acquire);
  if (group > 0) {
    kill(-group, SIGKILL);
    Tell(0);
  }
}

bool StartWatcher() {
  static bool started = false;
  if (started) return watcher_fd.load() >= 0;
  started = true;
  int fds[2];
  // Close-on-exec: no interpreter, nor anything it starts, may hold the
  // writing end, or the pipe would not close with the run.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[1]);
    Watch(fds[0]);
  }
  close(fds[0]);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  watcher_pid = pid;
  watcher_fd.store(fds[1], std::memory_order_release);
  return true;
}

void StopWatcher() {
  int fd = watcher_fd.exchange(-1, std::memory_order_acq_rel);
  if (fd < 0) return;
  close(fd);
  int status;
  while (waitpid(watcher_pid, &status, 0) < 0 && errno == EINTR) {
  }
  watcher_pid = 0;
}

}  // namespace quorvell::child_group
