# The run: start, switches, the sweep and the summary.
quorvell_sources(
  board_guard.cc
  entry.cc
  run_log_events.cc
  start.cc
  sweep.cc
TESTS
  board_guard_test.cc
  run_log_events_test.cc
  start_test.cc
  sweep_test.cc
)
