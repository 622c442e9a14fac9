/*
 * Reads environment variables, keeping unset apart from empty.
 */
#include "platform/posix/host_environment.h"

#include <cstdlib>

namespace quorvell {

std::optional<std::string> HostEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  // Copied, since a later setenv may overwrite getenv's storage.
  return std::string(value);
}

}  // namespace quorvell
