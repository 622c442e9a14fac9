/*
 * Shows each screen on the host's display first, then counts every turn to a blank screen and
 * raises the planned error when that count matches a rule.
 */
#include "faults/faulty_display.h"

#include "platform/failure.h"
#include "screen/screen.h"

namespace quorvell::faults {

namespace {

bool IsBlank(const Screen& screen) {
  for (int row = 0; row < Screen::kRows; ++row)
    if (screen.RowBytes(row).find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

}  // namespace

void FaultyDisplay::Refresh(const Screen& screen) {
  host_.Refresh(screen);
  bool blank = IsBlank(screen);
  bool newly_cleared = blank && !last_was_blank_;
  // Stored before the raise below, which would otherwise leave the old value for the next refresh.
  last_was_blank_ = blank;
  if (!newly_cleared) return;
  ++cleared_screens_;
  for (const FaultRule& rule : plan_.rules)
    if (rule.where == FaultRule::Where::kDisplayClear && rule.occurrence == cleared_screens_)
      Raise(rule.display_error);
}

}  // namespace quorvell::faults
