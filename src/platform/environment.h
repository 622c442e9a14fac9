// The program's environment variables, behind an interface tests can fill.
#pragma once

#include <map>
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

class FixedEnvironment : public Environment {
 public:
  explicit FixedEnvironment(std::map<std::string, std::string> values = {})
      : values_(std::move(values)) {}
  std::optional<std::string> Get(const std::string& name) const override;
  void Set(const std::string& name, std::string value) { values_[name] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace quorvell
