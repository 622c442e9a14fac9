# The host services on POSIX systems: every system call outside the terminal;
# the settings file read through them.
quorvell_sources(
  host_board_lock.cc
  host_diagnostics.cc
  host_environment.cc
  host_run_log.cc
  host_settings.cc
  signal_end_line.cc
  write_all.cc
TESTS
  host_board_lock_test.cc
  host_diagnostics_test.cc
  host_run_log_test.cc
  signal_end_line_test.cc
  write_all_test.cc
)
