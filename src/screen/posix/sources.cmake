# The terminal on POSIX systems: termios, terminfo, the tty keyboard, signals.
quorvell_sources(
  host_terminal.cc
  host_terminal_port.cc
  terminal_restore.cc
  terminfo_codes.cc
  tty_keyboard.cc
TESTS
  terminfo_codes_test.cc
  tty_keyboard_test.cc
)
