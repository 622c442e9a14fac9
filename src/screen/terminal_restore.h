// Puts the terminal back when SIGINT, SIGTERM or SIGHUP ends a run: the modes
// saved before they were changed, and the bytes that leave the full screen.
#pragma once

#include <termios.h>

#include <string_view>

namespace quorvell::terminal_restore {

// Who changed a terminal's modes; each puts its own saved modes back.
enum class Owner { kKeyboard, kDisplay };

// Catches the three signals, except those that were ignored when the run
// began (a run under nohup keeps ignoring SIGHUP). Once per process.
void InstallSignalHandlers();

// From now on a signal puts `modes` back on `fd` before the run ends.
void Arm(Owner owner, int fd, const termios& modes);
void Disarm(Owner owner);

// Bytes a signal writes to `fd` (showing the cursor, leaving the alternate
// screen); empty to write nothing.
void SetLeaveSequence(int fd, std::string_view bytes);

}  // namespace quorvell::terminal_restore
