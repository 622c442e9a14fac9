// The terminal a live display draws on, as the display needs it: bytes out,
// the window's size, whether the run is in its foreground, and what the
// signals asked for. Tests replace it.
#pragma once

#include <string_view>

namespace quorvell {

struct WindowSize {
  int rows = 0;  // 0 x 0 when the terminal does not say
  int columns = 0;
};

class TerminalPort {
 public:
  virtual ~TerminalPort() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Writes `bytes`, then keeps `resume_frame` as what shows the screen again
  // after a stop; a stop never falls between the two.
  virtual void Show(std::string_view bytes, std::string_view resume_frame) = 0;
  virtual WindowSize Size() = 0;
  // False while the run is a background job of the shell that owns the
  // terminal: nothing is drawn then.
  virtual bool InForeground() = 0;
  // A resize or a return from a stop: the screen must be drawn whole again.
  virtual bool TakeRedrawRequest() = 0;
  // A stop gave the shell its screen back (the leave sequence was written).
  virtual bool TakeScreenLeft() = 0;
  // What a signal writes to give the terminal back; empty for nothing.
  virtual void SetLeaveSequence(std::string_view bytes) = 0;
};

}  // namespace quorvell
