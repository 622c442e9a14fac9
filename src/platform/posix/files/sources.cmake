# The host file system: DOS names resolved, folders read, files opened.
quorvell_sources(
  case_variants.cc
  errno_faults.cc
  folder_names.cc
  host_file_service.cc
  resolver.cc
TESTS
  errno_faults_test.cc
  folder_files_test.cc
  resolver_test.cc
)
