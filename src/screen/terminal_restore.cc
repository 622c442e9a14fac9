#include "screen/terminal_restore.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "platform/write_all.h"

namespace quorvell::terminal_restore {

namespace {

// Everything the handler reads is plain static storage, published through
// lock-free atomics, so the handler stays async-signal-safe.
struct SavedModes {
  std::atomic<bool> armed{false};
  int fd = -1;
  termios modes{};
};

// The keyboard's modes go back first: they were set on top of the display's.
std::array<SavedModes, 2> saved;

constexpr std::size_t kMaxLeaveSequence = 256;
std::atomic<std::size_t> leave_length{0};
int leave_fd = -1;
char leave_bytes[kMaxLeaveSequence];

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

SavedModes& SlotOf(Owner owner) { return saved[owner == Owner::kKeyboard ? 0 : 1]; }

void RestoreAndDie(int signal_number) {
  for (SavedModes& slot : saved) {
    if (slot.armed.load(std::memory_order_acquire)) tcsetattr(slot.fd, TCSANOW, &slot.modes);
  }
  if (std::size_t length = leave_length.load(std::memory_order_acquire))
    WriteAll(leave_fd, std::string_view(leave_bytes, length));
  // The run ends as the signal would have ended it, so the parent sees it.
  signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

}  // namespace

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal_number : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RestoreAndDie;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal_number, &action, nullptr);
  }
}

void Arm(Owner owner, int fd, const termios& modes) {
  SavedModes& slot = SlotOf(owner);
  slot.armed.store(false, std::memory_order_release);
  slot.fd = fd;
  slot.modes = modes;
  slot.armed.store(true, std::memory_order_release);
}

void Disarm(Owner owner) { SlotOf(owner).armed.store(false, std::memory_order_release); }

void SetLeaveSequence(int fd, std::string_view bytes) {
  leave_length.store(0, std::memory_order_release);
  if (bytes.empty() || bytes.size() > kMaxLeaveSequence) return;
  leave_fd = fd;
  std::memcpy(leave_bytes, bytes.data(), bytes.size());
  leave_length.store(bytes.size(), std::memory_order_release);
}

}  // namespace quorvell::terminal_restore
