// The program on the host: the real file services, interpreter, environment
// and terminal wired to one run. The fault-injecting test build reuses it.
#pragma once

#include <functional>
#include <memory>

#include "platform/file_service.h"
#include "screen/backend.h"

namespace quorvell {

struct HostHooks {
  // Lets a test build put a layer of its own over the host file services.
  std::function<std::unique_ptr<FileService>(FileService& host)> wrap_files;
  // Lets a test build put a layer of its own over the display.
  std::function<std::unique_ptr<Display>(Display& host)> wrap_display;
};

int RunOnHost(int argc, const char* const* argv, const HostHooks& hooks = {});

}  // namespace quorvell
