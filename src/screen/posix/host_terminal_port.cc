#include "screen/posix/host_terminal_port.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/posix/signals_held.h"
#include "platform/posix/write_all.h"
#include "screen/posix/terminal_restore.h"

namespace quorvell {

namespace {

// While the terminal is written: with SIGTTOU blocked a write from the
// background (under stty tostop) goes through instead of stopping the run,
// so the final text of a batch run started with & arrives; with SIGTSTP and
// SIGCONT held, a stop never cuts a control sequence in two.
struct JobSignalsHeld : SignalsHeld {
  JobSignalsHeld() : SignalsHeld({SIGTTOU, SIGTSTP, SIGCONT}) {}
};

}  // namespace

void HostTerminalPort::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  JobSignalsHeld held;
  WriteAll(fd_, bytes);
}

void HostTerminalPort::Show(std::string_view bytes, std::string_view resume_frame) {
  JobSignalsHeld held;
  WriteAll(fd_, bytes);
  terminal_restore::SetResumeFrame(resume_frame);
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
  JobSignalsHeld held;
  terminal_restore::SetLeaveSequence(fd_, bytes);
}

}  // namespace quorvell
