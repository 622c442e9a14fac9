# The archive search: the FILE_ID.DIZ of an upload, over the loaded libarchive.
quorvell_sources(
  archive_reader.cc
TESTS
  archive_reader_test.cc
)
