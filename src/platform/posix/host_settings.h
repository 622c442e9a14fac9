// The settings of a program on the host: the settings file found and read
// through host file services that know only the environment's drives, with
// the environment over it.
#pragma once

#include "platform/environment.h"
#include "platform/settings/settings.h"

namespace quorvell {

// `environment` must outlive the settings.
Settings ReadHostSettings(const Environment& environment);

}  // namespace quorvell
