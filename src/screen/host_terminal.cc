#include "screen/host_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "screen/cp437.h"
#include "screen/curses_display.h"
#include "screen/screen.h"
#include "screen/terminal_restore.h"
#include "screen/tty_keyboard.h"

namespace quorvell {

namespace {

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
class PipeTerminal : public HostTerminal {
 public:
  PipeTerminal() : display_(keyboard_) {}
  Display& display() override { return display_; }
  Keyboard& keyboard() override { return keyboard_; }
  bool live() const override { return false; }
  void Finish(const Screen& screen) override {
    keyboard_.RestoreModes();
    std::string text = FinalScreenText(screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

 private:
  TtyKeyboard keyboard_;
  SilentDisplay display_;
};

// Standard output is a terminal: the screen is shown live on it, and what it
// shows at the end stays on the normal screen.
class LiveTerminal : public HostTerminal {
 public:
  explicit LiveTerminal(std::unique_ptr<CursesDisplay> display)
      : display_(std::move(display)) {}
  ~LiveTerminal() override { keyboard_.RestoreModes(); }
  Display& display() override { return *display_; }
  Keyboard& keyboard() override { return keyboard_; }
  bool live() const override { return true; }
  void Finish(const Screen& screen) override {
    keyboard_.RestoreModes();
    display_->Close(FinalScreenText(screen));
  }

 private:
  TtyKeyboard keyboard_;
  std::unique_ptr<CursesDisplay> display_;
};

}  // namespace

std::unique_ptr<HostTerminal> HostTerminal::Open() {
  terminal_restore::InstallSignalHandlers();
  if (isatty(STDOUT_FILENO)) {
    if (std::unique_ptr<CursesDisplay> display = CursesDisplay::Open())
      return std::make_unique<LiveTerminal>(std::move(display));
  }
  return std::make_unique<PipeTerminal>();
}

}  // namespace quorvell
