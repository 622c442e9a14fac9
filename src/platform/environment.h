// The program's environment variables, behind an interface tests can fill.
#pragma once

#include <optional>
#include <string>

namespace quorvell {

class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
};

class HostEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
};

}  // namespace quorvell
