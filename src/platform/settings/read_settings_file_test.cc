/*
 * Runs ReadSettingsFile against a fake file service and a fixed environment, so no real file or
 * variable is touched. The first test covers which file is chosen, the second what comes back when
 * that file is absent, fails to open or is too large.
 */
#include "platform/settings/read_settings_file.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "support/fixed_environment.h"
#include "support/run_fakes.h"

namespace quorvell {
namespace {

using testing::FakeFileService;
using testing::FixedEnvironment;

// Both files are present and give the log a different value, so the value that comes back shows
// which of them was read.
TEST(ReadSettingsFile, TakesQuorvellIniOrTheFileQuorvellConfigNames) {
  FakeFileService files;
  files.files["QUORVELL.INI"] = "[run]\nlog = system.log\n";
  files.files["/etc/board.ini"] = "[run]\nlog = etc.log\n";

  SettingsFile own = ReadSettingsFile(files, FixedEnvironment());
  EXPECT_EQ(own.name, "QUORVELL.INI");
  EXPECT_EQ(own.values.at("QUORVELL_LOG").value, "system.log");

  SettingsFile named = ReadSettingsFile(files, FixedEnvironment(std::map<std::string, std::string>{{"QUORVELL_CONFIG", "/etc/board.ini"}}));
  EXPECT_EQ(named.name, "/etc/board.ini");
  EXPECT_EQ(named.values.at("QUORVELL_LOG").value, "etc.log");
  EXPECT_TRUE(named.complaints.empty());

  // Empty is as if it were not set.
  EXPECT_EQ(ReadSettingsFile(files, FixedEnvironment(std::map<std::string, std::string>{{"QUORVELL_CONFIG", ""}})).name,
            "QUORVELL.INI");
}

// An absent QUORVELL.INI gives neither settings nor a complaint, while the same error for a file
// named by QUORVELL_CONFIG gives one, as the first case below shows.
TEST(ReadSettingsFile, NoFileIsNoSettingsAndAFileThatCannotBeReadIsOneLine) {
  FakeFileService none;
  SettingsFile absent = ReadSettingsFile(none, FixedEnvironment());
  EXPECT_TRUE(absent.values.empty());
  EXPECT_TRUE(absent.complaints.empty());

  struct Case {
    std::string config;  // empty: QUORVELL.INI
    int error;
    std::string complaint;
  } cases[] = {
      {"/etc/gone.ini", kFileNotFound,
       "the settings file /etc/gone.ini cannot be read: it is not there; no setting is taken "
       "from it"},
      {"/nowhere/q.ini", kPathNotFound,
       "the settings file /nowhere/q.ini cannot be read: its folder is not there; no setting is "
       "taken from it"},
      {"", kPathFileAccessError,
       "the settings file QUORVELL.INI cannot be read: it is no regular file (a FIFO, a device "
       "or a folder), or it may not be read; no setting is taken from it"},
      {"", kDiskMediaError,
       "the settings file QUORVELL.INI cannot be read: error 72; no setting is taken from it"},
  };
  for (const Case& c : cases) {
    FakeFileService files;
    std::string name = c.config.empty() ? "QUORVELL.INI" : c.config;
    // The error is set under the name that should be opened, so the expected complaint also
    // depends on the right file being asked for.
    files.open_errors[name] = c.error;
    FixedEnvironment environment;
    if (!c.config.empty()) environment.Set("QUORVELL_CONFIG", c.config);
    SettingsFile file = ReadSettingsFile(files, environment);
    // Comparing the whole list also proves that there is exactly one complaint.
    EXPECT_EQ(file.complaints, std::vector<std::string>{c.complaint}) << name;
    EXPECT_TRUE(file.values.empty());
  }

  FakeFileService large;
  // The 14 bytes in front of the 65536 semicolons take the file over the limit. They hold a good
  // setting, so the empty values checked below show that the readable start is dropped too.
  large.files["QUORVELL.INI"] = "[run]\nlog = x\n" + std::string(kLargestSettingsFile, ';');
  SettingsFile too_large = ReadSettingsFile(large, FixedEnvironment());
  EXPECT_EQ(too_large.complaints,
            std::vector<std::string>{"the settings file QUORVELL.INI is larger than 65536 bytes, "
                                     "which no settings file is; no setting is taken from it"});
  EXPECT_TRUE(too_large.values.empty());
}

}  // namespace
}  // namespace quorvell
