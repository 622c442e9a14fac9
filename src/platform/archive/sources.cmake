# Uploaded archives: what the run asks of one and what reading it gave, the
# messages to the archive reader program and the run's side of them; and,
# for the reader itself, libarchive's search and the reader's side.
quorvell_sources(
  archive_answer.cc
  archive_protocol.cc
  helper_archive_service.cc
READER
  archive_search.cc
  archive_server.cc
TESTS
  archive_protocol_test.cc
  archive_search_test.cc
  helper_archive_service_test.cc
)
