# Host processes: the interpreter started and waited for, its group, signals;
# the archive reader started and ended.
quorvell_sources(
  archive_reader_process.cc
  child_group.cc
  child_process.cc
  current_directory.cc
  ending_signals.cc
  host_interpreter.cc
  write_signals.cc
TESTS
  archive_reader_process_test.cc
  host_interpreter_test.cc
)
