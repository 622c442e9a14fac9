// Keys from the controlling terminal (never from standard input), read in raw
// mode only while a line is being typed.
#pragma once

#include <termios.h>

#include <functional>
#include <string>

#include "screen/backend.h"
#include "screen/key_decoder.h"

namespace quorvell {

class TtyKeyboard : public Keyboard {
 public:
  // `device` is opened at the first key read (or bell); tests name a
  // pseudo-terminal.
  explicit TtyKeyboard(std::string device = "/dev/tty");
  ~TtyKeyboard() override;
  TtyKeyboard(const TtyKeyboard&) = delete;
  TtyKeyboard& operator=(const TtyKeyboard&) = delete;

  // Raises error 57 when the terminal cannot be opened or read. Enter ends the
  // line: the terminal's previous modes are back before it is returned.
  Key NextKey() override;
  // From the terminal's modes, outside raw mode as the operator set them.
  JobKeys TerminalJobKeys() override;

  // The terminal once it has been opened, otherwise -1.
  int fd() const { return fd_; }
  // The terminal's bell, for when nothing is drawn on it.
  void Bell();
  // Leaves raw mode if a line was being read.
  void RestoreModes();
  // While waiting for a key, `wake_fd` (non-blocking) turning readable (a resize, a return
  // from a stop) is emptied and `on_wake` called, so that the screen is drawn
  // again without a key.
  void set_wake(int wake_fd, std::function<void()> on_wake) {
    wake_fd_ = wake_fd;
    on_wake_ = std::move(on_wake);
  }

 private:
  bool TryOpen();
  void EnterRawMode();
  void ReadAvailable();
  [[noreturn]] void Fail();

  std::string device_;
  int fd_ = -1;
  bool raw_ = false;
  termios saved_{};
  KeyDecoder decoder_;
  int wake_fd_ = -1;
  std::function<void()> on_wake_;
};

}  // namespace quorvell
