# The screen model, its texts and painters; the interfaces of the terminal.
quorvell_sources(
  cp437.cc
  full_screen_display.cc
  key_decoder.cc
  line_display.cc
  screen.cc
  terminal_codes.cc
  text_table.cc
TESTS
  cp437_test.cc
  full_screen_display_test.cc
  key_decoder_test.cc
  line_display_test.cc
  screen_test.cc
  text_table_test.cc
)
