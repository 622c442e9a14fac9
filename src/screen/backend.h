// The small interface between the screen model and the machine: where the
// model is shown and where keys come from. Tests replace both.
#pragma once

#include <string_view>

#include "screen/keys.h"

namespace quorvell {

class Screen;

class Display {
 public:
  virtual ~Display() = default;
  // Called after every screen operation that may have changed what is seen.
  virtual void Refresh(const Screen& screen) = 0;
  virtual void Bell() = 0;
  // A line beside the screen, never one of its cells: what a prompt is
  // about and which keys it takes. Empty for none. A display that has no
  // room for it shows nothing.
  virtual void ShowInformation(std::string_view /*text*/) {}
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key typed; raises error 57 when there is no terminal.
  virtual Key NextKey() = 0;
  // The terminal's interrupt and suspend keys as they stand now, to be named
  // to the operator; none where there is no terminal.
  virtual JobKeys TerminalJobKeys() { return {}; }
};

}  // namespace quorvell
