#include "screen/posix/host_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/cp437.h"
#include "screen/full_screen_display.h"
#include "screen/line_display.h"
#include "screen/posix/host_terminal_port.h"
#include "screen/posix/terminal_restore.h"
#include "screen/posix/terminfo_codes.h"
#include "screen/posix/tty_keyboard.h"
#include "screen/screen.h"

namespace quorvell {

namespace {

// False when the text could not be written whole (a full disk, a closed pipe).
bool WriteFinalText(const Screen& screen) {
  std::string text = FinalScreenText(screen);
  bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && whole && !std::ferror(stdout);
}

// Nothing is drawn while the run goes on; the bell still reaches the
// operator through the terminal the keys come from.
class SilentDisplay : public Display {
 public:
  explicit SilentDisplay(TtyKeyboard& keyboard) : keyboard_(keyboard) {}
  void Refresh(const Screen&) override {}
  void Bell() override { keyboard_.Bell(); }

 private:
  TtyKeyboard& keyboard_;
};

// Standard output is not a terminal: the final screen text is the run's log.
class PipeTerminal : public Terminal {
 public:
  PipeTerminal() : display_(keyboard_) {}
  Display& display() override { return display_; }
  Keyboard& keyboard() override { return keyboard_; }
  bool live() const override { return false; }
  bool screen_over_standard_error() const override { return false; }
  WaitWake wake() override { return {}; }
  bool Finish(const Screen& screen) override {
    keyboard_.RestoreModes();
    return WriteFinalText(screen);
  }

 private:
  TtyKeyboard keyboard_;
  SilentDisplay display_;
};

// The screen drawn on the terminal `fd`: standard output, or the controlling
// terminal (owned then) while standard output carries the final text alone.
class LiveTerminal : public Terminal {
 public:
  LiveTerminal(int fd, bool owns_fd, const TerminalChoice& choice)
      : fd_(fd), owns_fd_(owns_fd), port_(fd), over_standard_error_(isatty(STDERR_FILENO)) {
    if (choice.kind == TerminalKind::kLines)
      display_ = std::make_unique<LineDisplay>(port_);
    else
      display_ = std::make_unique<FullScreenDisplay>(port_, choice.codes);
    WaitWake redraw = wake();
    keyboard_.set_wake(redraw.fd, std::move(redraw.on_wake));
  }
  ~LiveTerminal() override {
    keyboard_.RestoreModes();
    // Left without Finish (an exception on the way out): the shell still
    // gets its screen back.
    if (!finished_) terminal_restore::GiveTerminalBackNow();
    if (owns_fd_) close(fd_);
  }
  Display& display() override { return *display_; }
  Keyboard& keyboard() override { return keyboard_; }
  bool live() const override { return true; }
  bool screen_over_standard_error() const override { return over_standard_error_; }
  WaitWake wake() override {
    return {terminal_restore::WakeFd(), [this] { display_->Redraw(); }};
  }
  bool Finish(const Screen& screen) override {
    keyboard_.RestoreModes();
    display_->Close(screen, !owns_fd_);
    finished_ = true;
    return owns_fd_ ? WriteFinalText(screen) : true;
  }

 private:
  bool finished_ = false;
  int fd_;
  bool owns_fd_;
  HostTerminalPort port_;
  bool over_standard_error_;
  TtyKeyboard keyboard_;
  std::unique_ptr<LiveDisplay> display_;
};

}  // namespace

std::unique_ptr<Terminal> OpenHostTerminal(bool reads_keys) {
  terminal_restore::InstallSignalHandlers();
  int fd = -1;
  bool owns_fd = false;
  if (isatty(STDOUT_FILENO)) {
    fd = STDOUT_FILENO;
  } else if (reads_keys) {
    // O_NOCTTY: a terminal opened here must never become our controlling one.
    fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && !isatty(fd)) {
      close(fd);
      fd = -1;
    }
    owns_fd = fd >= 0;
  }
  if (fd < 0) return std::make_unique<PipeTerminal>();
  std::fflush(stdout);
  return std::make_unique<LiveTerminal>(fd, owns_fd, ChooseTerminal(std::getenv("TERM"), fd));
}

}  // namespace quorvell
