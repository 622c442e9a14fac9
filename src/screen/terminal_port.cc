#include "screen/terminal_port.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/write_all.h"
#include "screen/terminal_restore.h"

namespace quorvell {

void HostTerminalPort::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  // With SIGTTOU blocked a write from the background (under stty tostop)
  // goes through instead of stopping the run: the final text of a batch run
  // started with & must arrive.
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  WriteAll(fd_, bytes);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

WindowSize HostTerminalPort::Size() {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

bool HostTerminalPort::InForeground() {
  pid_t foreground = tcgetpgrp(fd_);
  // A terminal that is not ours to control has no foreground to lose.
  return foreground < 0 || foreground == getpgrp();
}

bool HostTerminalPort::TakeRedrawRequest() { return terminal_restore::TakeRedrawRequest(); }

bool HostTerminalPort::TakeScreenLeft() { return terminal_restore::TakeScreenLeft(); }

void HostTerminalPort::SetLeaveSequence(std::string_view bytes) {
  terminal_restore::SetLeaveSequence(fd_, bytes);
}

}  // namespace quorvell
