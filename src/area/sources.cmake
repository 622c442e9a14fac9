# Area configuration records.
quorvell_sources(
  area_config.cc
TESTS
  area_config_test.cc
)
