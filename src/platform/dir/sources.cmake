# DOS's DIR: the listing's text, the command, the built-in interpreter, the
# masks it matches names with.
quorvell_sources(
  built_in_dir.cc
  command_line.cc
  dir_command.cc
  dir_listing.cc
  dos_mask.cc
TESTS
  built_in_dir_test.cc
  command_line_test.cc
  dir_listing_test.cc
  dos_mask_test.cc
)
