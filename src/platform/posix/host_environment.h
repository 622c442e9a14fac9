// The environment variables of this process.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"

namespace quorvell {

class HostEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
};

}  // namespace quorvell
