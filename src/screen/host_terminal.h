// The screen and keyboard on the host: live on the terminal with ncurses when
// standard output is one, otherwise silent until the final screen text.
#pragma once

#include <memory>

#include "screen/backend.h"

namespace quorvell {

class Screen;

class HostTerminal {
 public:
  virtual ~HostTerminal() = default;

  // Live when standard output is a terminal. Keys always come from the
  // controlling terminal.
  static std::unique_ptr<HostTerminal> Open();

  virtual Display& display() = 0;
  virtual Keyboard& keyboard() = 0;
  // Whether the screen is drawn live on standard output's terminal.
  virtual bool live() const = 0;
  // Restores the terminal and leaves the final screen text on standard output.
  virtual void Finish(const Screen& screen) = 0;
};

}  // namespace quorvell
