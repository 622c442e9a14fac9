// The terminal under the run's signals: a signal that ends the run (SIGINT,
// SIGTERM, SIGHUP, any other whose default ends a process) puts the saved
// modes back and leaves the full screen before the run ends; SIGTSTP
// does the same before the run stops, and SIGCONT and SIGWINCH ask for the
// screen and the keyboard's modes to come back.
#pragma once

#include <termios.h>

#include <string_view>

namespace quorvell::terminal_restore {

// Catches the ending signals (ending_signals::Install: those ignored when the
// run began stay ignored, so a run under nohup keeps ignoring SIGHUP), and
// the job-control and resize signals. Once per process.
void InstallSignalHandlers();

// While a line is read: a signal puts `saved` back on `fd`; after a stop,
// `raw` is set again once the run is back in the terminal's foreground.
void ArmKeyboard(int fd, const termios& saved, const termios& raw);
void DisarmKeyboard();

// Bytes a signal writes to `fd` (showing the cursor, leaving the alternate
// screen); empty to write nothing.
void SetLeaveSequence(int fd, std::string_view bytes);

// Bytes that show the screen again as it is now (entering the full screen,
// every cell, the cursor), written on the same terminal when the run comes
// back from a stop in the foreground; empty when there are none.
void SetResumeFrame(std::string_view bytes);

// Puts the keyboard's saved modes back and writes the leave sequence, as a
// signal would: for a run that ends without closing its display.
void GiveTerminalBackNow();

// Readable after SIGCONT or SIGWINCH: a reader waiting for keys polls it too,
// so that the screen comes back at once. Non-blocking; -1 before
// InstallSignalHandlers.
int WakeFd();

// Whether the screen must be drawn whole again (the window was resized, or
// the run came back from a stop), clearing the request.
bool TakeRedrawRequest();
// Whether a stop left the full screen (the leave sequence was written),
// clearing the note; the screen must then be entered again.
bool TakeScreenLeft();

}  // namespace quorvell::terminal_restore
