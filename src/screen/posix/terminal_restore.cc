#include "screen/posix/terminal_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/posix/process/ending_signals.h"
#include "platform/posix/write_all.h"

namespace quorvell::terminal_restore {

namespace {

// Everything the handlers read is plain static storage, published through
// lock-free atomics, so the handlers stay async-signal-safe.
struct KeyboardModes {
  std::atomic<bool> armed{false};
  int fd = -1;
  termios saved{};
  termios raw{};
};
KeyboardModes keyboard;

constexpr std::size_t kMaxLeaveSequence = 256;
std::atomic<std::size_t> leave_length{0};
int leave_fd = -1;
char leave_bytes[kMaxLeaveSequence];

// After a stop, the length of the leave sequence to arm again.
std::size_t left_length = 0;

// What shows the screen again after a stop, written by SIGCONT's handler.
// Two buffers: the handler reads the one published last while the next is
// filled.
constexpr std::size_t kMaxResumeFrame = 16384;
char resume_frames[2][kMaxResumeFrame];
std::size_t resume_lengths[2] = {0, 0};
std::atomic<int> resume_published{-1};

std::atomic<bool> redraw_requested{false};
std::atomic<bool> screen_left{false};
int wake_pipe[2] = {-1, -1};

// The shell's modes and screen, as they were before the run changed them.
void GiveTerminalBack() {
  if (keyboard.armed.load(std::memory_order_acquire))
    tcsetattr(keyboard.fd, TCSANOW, &keyboard.saved);
  if (std::size_t length = leave_length.exchange(0, std::memory_order_acq_rel)) {
    WriteAll(leave_fd, std::string_view(leave_bytes, length));
    left_length = length;
    screen_left.store(true, std::memory_order_release);
  }
}

void GiveTerminalBackAtTheEnd(int) { GiveTerminalBack(); }

void Wake(bool redraw) {
  if (redraw) redraw_requested.store(true, std::memory_order_release);
  // A full pipe already holds a wake-up.
  if (wake_pipe[1] >= 0) {
    [[maybe_unused]] ssize_t written = write(wake_pipe[1], "w", 1);
  }
}

void Stop(int);

void CatchStop() {
  struct sigaction action {};
  action.sa_handler = Stop;
  action.sa_flags = SA_RESTART;
  action.sa_mask = ending_signals::All();
  sigaddset(&action.sa_mask, SIGTTOU);
  sigaction(SIGTSTP, &action, nullptr);
}

// The run stops as SIGTSTP would stop it, with the terminal given back
// first; it carries on here after SIGCONT.
void Stop(int) {
  int saved_errno = errno;
  GiveTerminalBack();
  signal(SIGTSTP, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &just_this, nullptr);
  CatchStop();
  errno = saved_errno;
}

// Back from a stop (SIGTSTP, SIGTTIN, SIGTTOU, SIGSTOP): a line being read
// gets its raw modes again and the screen is shown again at once, but never
// while the shell owns the terminal (after bg): the run then draws when it is
// in the foreground again.
void Continue(int) {
  int saved_errno = errno;
  if (keyboard.armed.load(std::memory_order_acquire) && tcgetpgrp(keyboard.fd) == getpgrp())
    tcsetattr(keyboard.fd, TCSANOW, &keyboard.raw);
  bool redrawn = false;
  int frame = resume_published.load(std::memory_order_acquire);
  if (screen_left.load(std::memory_order_acquire) && frame >= 0 && tcgetpgrp(leave_fd) == getpgrp()) {
    WriteAll(leave_fd, std::string_view(resume_frames[frame], resume_lengths[frame]));
    leave_length.store(left_length, std::memory_order_release);
    screen_left.store(false, std::memory_order_release);
    redrawn = true;
  }
  Wake(!redrawn);
  errno = saved_errno;
}

void Resized(int) {
  int saved_errno = errno;
  Wake(true);
  errno = saved_errno;
}

void Catch(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // A background run writing or setting modes in a handler must not stop.
  sigaddset(&action.sa_mask, SIGTTOU);
  sigaction(signal_number, &action, nullptr);
}

bool Ignored(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  ending_signals::Install();
  ending_signals::AddHook(GiveTerminalBackAtTheEnd);
  // A shell without job control starts its jobs with SIGTSTP ignored.
  if (!Ignored(SIGTSTP)) CatchStop();
  Catch(SIGCONT, Continue);
  Catch(SIGWINCH, Resized);
}

void ArmKeyboard(int fd, const termios& saved, const termios& raw) {
  keyboard.armed.store(false, std::memory_order_release);
  keyboard.fd = fd;
  keyboard.saved = saved;
  keyboard.raw = raw;
  keyboard.armed.store(true, std::memory_order_release);
}

void DisarmKeyboard() { keyboard.armed.store(false, std::memory_order_release); }

void SetLeaveSequence(int fd, std::string_view bytes) {
  leave_length.store(0, std::memory_order_release);
  left_length = 0;
  if (bytes.empty() || bytes.size() > kMaxLeaveSequence) {
    // Nothing to leave: nothing to come back to either.
    resume_published.store(-1, std::memory_order_release);
    return;
  }
  leave_fd = fd;
  std::memcpy(leave_bytes, bytes.data(), bytes.size());
  leave_length.store(bytes.size(), std::memory_order_release);
}

void GiveTerminalBackNow() { GiveTerminalBack(); }

void SetResumeFrame(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kMaxResumeFrame) {
    resume_published.store(-1, std::memory_order_release);
    return;
  }
  int next = resume_published.load(std::memory_order_acquire) == 0 ? 1 : 0;
  std::memcpy(resume_frames[next], bytes.data(), bytes.size());
  resume_lengths[next] = bytes.size();
  resume_published.store(next, std::memory_order_release);
}

int WakeFd() { return wake_pipe[0]; }

bool TakeRedrawRequest() { return redraw_requested.exchange(false, std::memory_order_acq_rel); }

bool TakeScreenLeft() { return screen_left.exchange(false, std::memory_order_acq_rel); }

}  // namespace quorvell::terminal_restore
