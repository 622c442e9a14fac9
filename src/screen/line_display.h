// The screen model on a terminal that cannot place its cursor: each screen
// written as plain lines, in screen order, each row again when it changes;
// the operator types on a fresh line, echoed, erasing with backspace-blank-
// backspace as line terminals do. The information row is a line of its own,
// just above the typing.
#pragma once

#include <array>
#include <string>

#include "screen/live_display.h"
#include "screen/screen.h"
#include "screen/terminal_port.h"

namespace quorvell {

class LineDisplay : public LiveDisplay {
 public:
  explicit LineDisplay(TerminalPort& port) : port_(port) {}

  void Refresh(const Screen& screen) override;
  void Bell() override;
  void ShowInformation(std::string_view text) override;
  void Redraw() override;
  // With `leave_final_text` the lines end as the final screen text does (its
  // blank rows below the last line included), otherwise only the open line
  // is ended.
  void Close(const Screen& screen, bool leave_final_text) override;

 private:
  void Update(const Screen& screen, std::string& out);
  // Ends the open line and the blank rows passed over, for row `row`.
  void StartLine(int row, std::string& out);
  void Echo(const Screen& screen, std::string& out);
  void EndTyping(const Screen& screen, std::string& out);
  // After a stop the shell wrote on the terminal: the screen is shown anew.
  void StartOver();

  TerminalPort& port_;
  const Screen* last_screen_ = nullptr;
  bool leave_set_ = false;
  // Each row as last written (trailing blanks dropped), empty once blanked.
  std::array<std::string, Screen::kRows> printed_;
  // The first row of this screen that no line has reached yet.
  int next_row_ = 0;
  // A line not ended yet: the terminal's cursor stands after its text.
  bool open_ = false;
  int open_row_ = -1;  // -1 once that row has changed under it
  bool typing_ = false;
  CellPosition typing_start_;
  int typing_last_row_ = 0;
  std::string echoed_;
  std::string information_;
  // The information is still to be written, when typing starts.
  bool information_due_ = false;
};

}  // namespace quorvell
