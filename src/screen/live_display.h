// A display that draws on a terminal while the run goes on: full screen or
// plain lines. The host terminal owns one.
#pragma once

#include "screen/backend.h"

namespace quorvell {

class Screen;

class LiveDisplay : public Display {
 public:
  // Draws again what the last Refresh showed, if a signal asked for it
  // (called while a key is awaited, so that no key is needed).
  virtual void Redraw() = 0;
  // Gives the terminal back; with `leave_final_text`, the final screen text
  // stays on it.
  virtual void Close(const Screen& screen, bool leave_final_text) = 0;
};

}  // namespace quorvell
