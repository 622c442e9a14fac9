// The small interface between the screen model and the machine: where the
// model is shown and where keys come from. Tests replace both.
#pragma once

#include "screen/keys.h"

namespace quorvell {

class Screen;

class Display {
 public:
  virtual ~Display() = default;
  // Called after every screen operation that may have changed what is seen.
  virtual void Refresh(const Screen& screen) = 0;
  virtual void Bell() = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key typed; raises error 57 when there is no terminal.
  virtual Key NextKey() = 0;
};

}  // namespace quorvell
