// The settings a run goes by: each QUORVELL_* setting from the environment,
// else from the settings file, else unset; every other variable from the
// environment alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/settings/settings_file.h"

namespace quorvell {

class Settings : public Environment {
 public:
  // `environment` must outlive the settings.
  Settings(const Environment& environment, SettingsFile file)
      : environment_(environment), file_(std::move(file)) {}

  // A variable set in the environment wins, even when it is empty.
  std::optional<std::string> Get(const std::string& name) const override;

  // Where the value of `name` comes from ("the environment",
  // "QUORVELL.INI line 4"); nullopt when it is not set.
  std::optional<std::string> Origin(const std::string& name) const;

  // The drives the settings file sets and the environment does not, as
  // QUORVELL_DRIVE_X=FOLDER, for an interpreter started with the
  // environment.
  std::vector<std::string> FileDriveVariables() const;

  const SettingsFile& file() const { return file_; }

 private:
  const Environment& environment_;
  SettingsFile file_;
};

// One line for each setting that is not at its default: "QUORVELL_LOG=FILE,
// from QUORVELL.INI line 4".
std::vector<std::string> SettingsInForce(const Settings& settings);

}  // namespace quorvell
