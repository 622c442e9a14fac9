# The settings: the keys of the settings file, its reading, and the
# environment over it.
quorvell_sources(
  read_settings_file.cc
  setting_keys.cc
  setting_values.cc
  settings.cc
  settings_file.cc
TESTS
  read_settings_file_test.cc
  settings_file_test.cc
  settings_test.cc
)
