# Error numbers, handlers and the end of a run.
quorvell_sources(
  end_run.cc
  handlers.cc
TESTS
  handlers_test.cc
)
