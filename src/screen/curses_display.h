// The screen model drawn live, with ncurses, on the terminal that standard
// output names: the top-left 80 x 25 cells, bytes as code page 437 glyphs.
#pragma once

#include <memory>
#include <string_view>

#include "screen/backend.h"

namespace quorvell {

class CursesDisplay : public Display {
 public:
  // Takes over standard output's terminal; nullptr when ncurses cannot drive
  // it (unknown type, no cursor addressing).
  static std::unique_ptr<CursesDisplay> Open();
  ~CursesDisplay() override;
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  void Refresh(const Screen& screen) override;
  void Bell() override;

  // Gives the terminal back as it was (cursor, modes, normal screen), then
  // writes `text_left_behind` there. A terminal without an alternate screen
  // is cleared first, so that the text stands where our screen stood.
  void Close(std::string_view text_left_behind = {});

 private:
  struct State;
  explicit CursesDisplay(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace quorvell
