#include "screen/posix/tty_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.h"
#include "screen/posix/terminal_restore.h"

namespace quorvell {

TtyKeyboard::TtyKeyboard(std::string device) : device_(std::move(device)) {}

TtyKeyboard::~TtyKeyboard() {
  RestoreModes();
  if (fd_ >= 0) close(fd_);
}

bool TtyKeyboard::TryOpen() {
  if (fd_ >= 0) return true;
  // O_NOCTTY: a terminal opened here must never become our controlling one.
  fd_ = open(device_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ >= 0 && !isatty(fd_)) {
    close(fd_);
    fd_ = -1;
  }
  return fd_ >= 0;
}

void TtyKeyboard::Bell() {
  // The beep comes just before the first line is read, so the terminal is
  // opened for it already; without one there is simply no sound.
  if (!TryOpen()) return;
  [[maybe_unused]] ssize_t written = write(fd_, "\a", 1);
}

void TtyKeyboard::EnterRawMode() {
  if (raw_) return;
  if (tcgetattr(fd_, &saved_) != 0) Fail();
  cc_t erase = saved_.c_cc[VERASE];
  decoder_.set_erase(erase == _POSIX_VDISABLE ? 0 : erase);

  termios raw = saved_;
  // Every key arrives as typed: no echo, no line editing, no flow control,
  // CR kept as CR. Output is untouched. The terminal's own interrupt and
  // suspend keys still end and stop the run, by the very signals they send
  // outside a prompt (where the terminal has them at all); its quit key is
  // one more key the editor ignores.
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT | PARMRK);
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Armed first, so a signal in between still finds the modes to put back.
  terminal_restore::ArmKeyboard(fd_, saved_, raw);
  raw_ = true;
  // TCSANOW keeps whatever was typed ahead.
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) Fail();
}

JobKeys TtyKeyboard::TerminalJobKeys() {
  if (!TryOpen()) return {};
  termios modes{};
  if (raw_) {
    modes = saved_;
  } else if (tcgetattr(fd_, &modes) != 0) {
    return {};
  }
  // Without ISIG the terminal sends no signal for either key, and a signal
  // the run was started ignoring (a background job of a shell without job
  // control ignores SIGINT) does nothing.
  if (!(modes.c_lflag & ISIG)) return {};
  auto key = [](cc_t c, int signal_number) -> unsigned char {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return 0;
    return c == _POSIX_VDISABLE ? 0 : c;
  };
  return {key(modes.c_cc[VINTR], SIGINT), key(modes.c_cc[VSUSP], SIGTSTP)};
}

void TtyKeyboard::RestoreModes() {
  if (!raw_) return;
  tcsetattr(fd_, TCSANOW, &saved_);
  raw_ = false;
  terminal_restore::DisarmKeyboard();
}

void TtyKeyboard::Fail() {
  RestoreModes();
  Raise(kDeviceIoError);
}

void TtyKeyboard::ReadAvailable() {
  pollfd wanted[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  int timeout = decoder_.waiting() ? KeyDecoder::kEscapeWaitMilliseconds : -1;
  int ready = poll(wanted, wake_fd_ >= 0 ? 2 : 1, timeout);
  if (ready < 0) {
    if (errno == EINTR) return;
    Fail();
  }
  if (wake_fd_ >= 0 && (wanted[1].revents & POLLIN)) {
    unsigned char drained[64];
    while (read(wake_fd_, drained, sizeof drained) > 0) {
    }
    if (on_wake_) on_wake_();
    if (!(wanted[0].revents & (POLLIN | POLLHUP | POLLERR))) return;
  }
  if (ready == 0) {
    decoder_.Timeout();
    return;
  }
  unsigned char bytes[64];
  ssize_t count = read(fd_, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of file or an error: the terminal has gone away.
  if (count <= 0) Fail();
  for (ssize_t i = 0; i < count; ++i) decoder_.Feed(bytes[i]);
}

Key TtyKeyboard::NextKey() {
  if (!TryOpen()) Raise(kDeviceIoError);
  for (;;) {
    if (std::optional<Key> key = decoder_.Take()) {
      // The keys that end a line give the terminal its modes back.
      if (key->kind == Key::Kind::kEnter || key->kind == Key::Kind::kControlN) RestoreModes();
      return *key;
    }
    EnterRawMode();
    ReadAvailable();
  }
}

}  // namespace quorvell
