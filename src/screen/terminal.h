// Where a run's screen is shown and its keys are read: a terminal drawn on
// live, or none until the final screen text. The host opens one.
#pragma once

#include "platform/wait_wake.h"
#include "screen/backend.h"

namespace quorvell {

class Screen;

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual Display& display() = 0;
  virtual Keyboard& keyboard() = 0;
  // Whether a screen is drawn on a terminal while the run goes on (also
  // while it waits in the background to be drawn).
  virtual bool live() const = 0;
  // Whether a line written on standard error now would break into the live
  // screen: it is drawn, and standard error is a terminal too.
  virtual bool screen_over_standard_error() const = 0;
  // For waits outside the keyboard (the interpreter): the screen is drawn
  // again when it wants to be. Nothing to look after when not live.
  virtual WaitWake wake() = 0;
  // Restores the terminal and leaves the final screen text on standard
  // output; false when that text could not be written whole.
  virtual bool Finish(const Screen& screen) = 0;
};

}  // namespace quorvell
