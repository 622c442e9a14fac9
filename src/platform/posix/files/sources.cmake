# The host file system: DOS names resolved, folders read, files opened.
quorvell_sources(
  case_variants.cc
  errno_faults.cc
  folder_listing.cc
  folder_reader.cc
  host_file_service.cc
  look_up_threads.cc
  resolver.cc
TESTS
  errno_faults_test.cc
  folder_files_test.cc
  look_up_threads_test.cc
  resolver_test.cc
)
