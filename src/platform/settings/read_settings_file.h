// Finding and reading the settings file: QUORVELL.INI in the system folder
// (found blind to case, as the area records are), or instead the file
// QUORVELL_CONFIG names, read through the file services.
#pragma once

#include "platform/environment.h"
#include "platform/file_service.h"
#include "platform/settings/settings_file.h"

namespace quorvell {

inline constexpr char kConfigSetting[] = "QUORVELL_CONFIG";
inline constexpr char kSettingsFileName[] = "QUORVELL.INI";

// The settings of the file, or none when there is no QUORVELL.INI. A file
// that cannot be read (not there when QUORVELL_CONFIG names it, a FIFO, a
// device or a folder in its place, one that may not be read, one too large)
// gives one complaint and no settings. An empty QUORVELL_CONFIG is as if it
// were not set.
SettingsFile ReadSettingsFile(FileService& files, const Environment& environment);

}  // namespace quorvell
