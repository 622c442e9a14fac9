# Host processes: the interpreter started and waited for, its group, signals.
quorvell_sources(
  child_group.cc
  child_process.cc
  current_directory.cc
  ending_signals.cc
  host_interpreter.cc
  write_signals.cc
TESTS
  host_interpreter_test.cc
)
