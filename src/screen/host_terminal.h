// The screen and keyboard on the host: drawn live on a terminal (full screen,
// or plain lines where the cursor cannot be placed), otherwise silent until
// the final screen text.
#pragma once

#include <memory>

#include "platform/wait_wake.h"
#include "screen/backend.h"

namespace quorvell {

class Screen;

class HostTerminal {
 public:
  virtual ~HostTerminal() = default;

  // Live on standard output when it is a terminal. When it is not, a run
  // that reads keys (`reads_keys`) is drawn on the controlling terminal, and
  // any other run is silent. Keys always come from the controlling terminal.
  static std::unique_ptr<HostTerminal> Open(bool reads_keys);

  virtual Display& display() = 0;
  virtual Keyboard& keyboard() = 0;
  // Whether a screen is drawn on a terminal while the run goes on (also
  // while it waits in the background to be drawn).
  virtual bool live() const = 0;
  // For waits outside the keyboard (the interpreter): the screen is drawn
  // again when it wants to be. Nothing to look after when not live.
  virtual WaitWake wake() = 0;
  // Restores the terminal and leaves the final screen text on standard
  // output; false when that text could not be written whole.
  virtual bool Finish(const Screen& screen) = 0;
};

}  // namespace quorvell
