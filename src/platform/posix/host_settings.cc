#include "platform/posix/host_settings.h"

#include "platform/dos_names.h"
#include "platform/posix/files/host_file_service.h"
#include "platform/posix/process/current_directory.h"
#include "platform/settings/read_settings_file.h"

namespace quorvell {

Settings ReadHostSettings(const Environment& environment) {
  // QUORVELL_CONFIG may name the file through a drive of the environment;
  // the drives of the file itself are not known yet.
  DosNames names([&](const std::string& name) { return environment.Get(name); },
                 HostCurrentDirectory());
  HostFileService files(names);
  return Settings(environment, ReadSettingsFile(files, environment));
}

}  // namespace quorvell
