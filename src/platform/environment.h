// The program's environment variables, behind an interface tests can fill.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvell {

// The value of an environment variable, nullopt when it is not set.
using EnvironmentLookup =
    std::function<std::optional<std::string>(const std::string& name)>;

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
};

}  // namespace quorvell
