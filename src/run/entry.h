// quorv200's composition root: the host's file services, interpreter,
// environment, log, lock and terminal made and wired to one run. The
// fault-injecting test build reuses it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/file_service.h"
#include "platform/posix/files/folder_reader.h"
#include "screen/backend.h"

namespace quorvell {

struct HostHooks {
  // Lets a test build put a layer of its own over the host file services.
  std::function<std::unique_ptr<FileService>(FileService& host)> wrap_files;
  // Lets a test build put a layer of its own over the display.
  std::function<std::unique_ptr<Display>(Display& host)> wrap_display;
  // Lets a test build put a layer of its own over the host's reading of
  // folders.
  std::function<std::unique_ptr<FolderReader>(FolderReader& host)> wrap_folder_reader;
  // Added to every look-up of a folder entry by the built-in listing, to
  // play a slow network file system.
  std::chrono::microseconds look_up_delay{0};
};

int RunOnHost(int argc, const char* const* argv, const HostHooks& hooks = {});

}  // namespace quorvell
