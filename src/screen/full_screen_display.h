// The screen model drawn live on a terminal that places its cursor: the
// top-left 80 x 25 cells, bytes as code page 437 glyphs, only what changed;
// and on the window's last row, in a window of 80 x 25 or more, the
// information row.
#pragma once

#include <array>

#include "screen/live_display.h"
#include "screen/screen.h"
#include "screen/terminal_codes.h"
#include "screen/terminal_port.h"

namespace quorvell {

class FullScreenDisplay : public LiveDisplay {
 public:
  // Shown on the terminal's last row while the window is too small.
  static constexpr char kSmallWindowNote[] = "This screen needs a window of 80 x 25";

  // Nothing is written before the first Refresh.
  FullScreenDisplay(TerminalPort& port, TerminalCodes codes);

  void Refresh(const Screen& screen) override;
  void Bell() override;
  // Shown from the next Refresh on, at most 79 characters of it (the last
  // row's last cell is never written).
  void ShowInformation(std::string_view text) override;
  void Redraw() override;
  void Close(const Screen& screen, bool leave_final_text) override;

 private:
  // Blanks the terminal and forgets what it showed; the window's size is
  // taken anew.
  void Restart(std::string& out);
  void Paint(const Screen& screen, std::string& out);
  // What shows the terminal as it is now, from a screen left for the shell.
  std::string ResumeFrame() const;
  // The small window's note on the terminal's last row.
  std::string Note() const;
  // The information row's text, where the window has room for it: none
  // while it is smaller than 80 x 25.
  std::string_view InformationToShow() const;
  // The information row below the screen, in a window taller than 25 rows
  // (in one of 25 rows it is the screen's last row, painted with the cells).
  void PaintInformationBelow(std::string& out);

  TerminalPort& port_;
  TerminalCodes codes_;
  bool entered_ = false;
  bool restart_wanted_ = false;
  WindowSize window_;
  int painted_rows_ = 0;
  int painted_columns_ = 0;
  // What the terminal shows now, to draw only what changed.
  std::array<std::array<unsigned char, Screen::kColumns>, Screen::kRows> shown_;
  bool cursor_known_ = false;
  bool cursor_shown_ = false;
  bool note_shown_ = false;
  std::string information_;
  // What stands on a taller window's last row, below the screen.
  std::string information_below_;
  CellPosition cursor_;
  const Screen* last_screen_ = nullptr;
};

}  // namespace quorvell
