# The handlers, the sysop's line of a failure, the areas passed over, and
# the end of a run.
quorvell_sources(
  area_failures.cc
  end_run.cc
  failure_line.cc
  handlers.cc
TESTS
  area_failures_test.cc
  failure_line_test.cc
  handlers_test.cc
)
