/*
 * Puts a fixed environment in front of a parsed settings file and checks which of the two answers
 * for a variable, what origin is reported, and which settings are listed as in force. Settings
 * keeps a reference to the environment, so each test holds it in a local variable declared before
 * the settings.
 */
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include "support/fixed_environment.h"

namespace quorvell {
namespace {

using testing::FixedEnvironment;

SettingsFile BoardFile() {
  return ParseSettingsText("QUORVELL.INI",
                           "[drives]\nC = /srv/bbs/c\nD = /mnt/cd\n"
                           "[run]\nlog = file.log\ninterpreter_seconds = 300\n"
                           "[uploads]\nsettle_seconds = 60\nskip_empty = No\n");
}

TEST(Settings, TheEnvironmentOverridesTheFileWhichOverridesNothing) {
  FixedEnvironment environment({{"QUORVELL_LOG", "env.log"},
                                {"QUORVELL_DRIVE_D", ""},
                                {"COMSPEC", "/bin/doscmd"}});
  Settings settings(environment, BoardFile());
  EXPECT_EQ(settings.Get("QUORVELL_LOG"), "env.log");
  EXPECT_EQ(settings.Origin("QUORVELL_LOG"), "the environment");
  EXPECT_EQ(settings.Get("QUORVELL_DRIVE_C"), "/srv/bbs/c");
  EXPECT_EQ(settings.Origin("QUORVELL_DRIVE_C"), "QUORVELL.INI line 2");
  // Set in the environment, even empty, it wins.
  EXPECT_EQ(settings.Get("QUORVELL_DRIVE_D"), "");
  EXPECT_EQ(settings.Get("COMSPEC"), "/bin/doscmd");
  EXPECT_EQ(settings.Get("QUORVELL_IGNORE"), std::nullopt);
  EXPECT_EQ(settings.Origin("QUORVELL_IGNORE"), std::nullopt);
  // Only the file's drives the environment leaves alone go to an interpreter.
  EXPECT_EQ(settings.FileDriveVariables(),
            std::vector<std::string>{"QUORVELL_DRIVE_C=/srv/bbs/c"});
}

// The empty QUORVELL_DRIVE_D hides the file's /mnt/cd and is not listed itself. The order is
// tested too: QUORVELL_LOG comes before QUORVELL_IGNORE, so the list is not sorted by name.
TEST(Settings, InForceAreThoseNotAtTheirDefaultsWithWhereTheyCameFrom) {
  FixedEnvironment environment({{"QUORVELL_DRIVE_D", ""}, {"QUORVELL_IGNORE", "*.TMP"}});
  Settings settings(environment, BoardFile());
  EXPECT_EQ(SettingsInForce(settings),
            (std::vector<std::string>{
                "QUORVELL_DRIVE_C=/srv/bbs/c, from QUORVELL.INI line 2",
                "QUORVELL_LOG=file.log, from QUORVELL.INI line 5",
                "QUORVELL_IGNORE=*.TMP, from the environment",
                "QUORVELL_SETTLE_SECONDS=60, from QUORVELL.INI line 8",
            }));
  FixedEnvironment bare;
  EXPECT_TRUE(SettingsInForce(Settings(bare, SettingsFile{})).empty());
}

}  // namespace
}  // namespace quorvell
