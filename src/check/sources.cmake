# quorvell-check, the read-only board check.
quorvell_sources(
  area_check.cc
  board_check.cc
  check_report.cc
  dry_run_files.cc
  entry.cc
TESTS
  board_check_test.cc
  dry_run_files_test.cc
)
