# quorvell-check, the read-only board check (its main is listed with the program).
quorvell_sources(
  area_check.cc
  board_check.cc
  check_report.cc
  dry_run_files.cc
  host_check.cc
TESTS
  board_check_test.cc
  dry_run_files_test.cc
)
