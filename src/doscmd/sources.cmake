# The command interpreter and its DIR code.
quorvell_sources(
  built_in_dir.cc
  command_line.cc
  dir_command.cc
  dir_listing.cc
  host_folder.cc
  look_up_threads.cc
TESTS
  command_line_test.cc
  dir_listing_test.cc
  look_up_threads_test.cc
)
