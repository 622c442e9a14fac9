#include "screen/host_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "failure/failure.h"
#include "screen/cp437.h"
#include "screen/screen.h"

namespace quorvell {

namespace {

class SilentDisplay : public Display {
 public:
  void Refresh(const Screen&) override {}
  void Bell() override {}
};

class NoKeyboard : public Keyboard {
 public:
  Key NextKey() override { Raise(kDeviceIoError); }
};

// Provisional: output to a pipe only; the live terminal comes next.
class PipeTerminal : public HostTerminal {
 public:
  Display& display() override { return display_; }
  Keyboard& keyboard() override { return keyboard_; }
  void Finish(const Screen& screen) override {
    std::string text = FinalScreenText(screen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

 private:
  SilentDisplay display_;
  NoKeyboard keyboard_;
};

}  // namespace

std::unique_ptr<HostTerminal> HostTerminal::Open() {
  return std::make_unique<PipeTerminal>();
}

}  // namespace quorvell
