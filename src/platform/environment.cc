/*
 * Looks variables up in the process's environment or in a fixed set of values; a variable set to
 * nothing gives an empty string, not nullopt.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace quorvell {

std::optional<std::string> HostEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> FixedEnvironment::Get(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace quorvell
