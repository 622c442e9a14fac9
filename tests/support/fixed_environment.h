// Environment variables a test sets, in place of the host's.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace quorvell::testing {

class FixedEnvironment : public Environment {
 public:
  explicit FixedEnvironment(std::map<std::string, std::string> values = {})
      : values_(std::move(values)) {}
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Set(const std::string& name, std::string value) { values_[name] = std::move(value); }

 private:
  std::map<std::string, std::string> values_;
};

// The lookup of an environment holding only `values`, as DosNames takes it.
inline EnvironmentLookup LookupOf(std::map<std::string, std::string> values) {
  return [environment = FixedEnvironment(std::move(values))](const std::string& name) {
    return environment.Get(name);
  };
}

}  // namespace quorvell::testing
