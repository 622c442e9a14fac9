# The host layer's portable part: texts, errors, channels, DOS names, the
# interpreter call, and the interface of every host service.
quorvell_sources(
  channels.cc
  dos_errors.cc
  dos_names.cc
  drive_letters.cc
  failure.cc
  interpreter.cc
  line_appender.cc
  one_line_text.cc
  out_of_memory.cc
  output_lines.cc
  run_log.cc
  text.cc
  text_reader.cc
TESTS
  channels_test.cc
  dos_errors_test.cc
  dos_names_test.cc
  failure_test.cc
  interpreter_test.cc
  line_appender_test.cc
  one_line_text_test.cc
  output_lines_test.cc
  text_reader_test.cc
  text_test.cc
)
