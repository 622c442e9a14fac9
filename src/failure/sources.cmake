# Error numbers, handlers and the end of a run.
quorvell_sources(
  dos_errors.cc
  end_run.cc
  failure.cc
  handlers.cc
  out_of_memory.cc
TESTS
  dos_errors_test.cc
  failure_test.cc
  handlers_test.cc
)
