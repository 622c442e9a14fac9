// libarchive loaded with dlopen: the host side of the archive search's loader.
#include "platform/archive/libarchive_loader.h"

#include <dlfcn.h>

#include <optional>

namespace quorvell {

namespace {

// The run-time library of the libarchive-dev the program is built with.
constexpr char kLibArchiveName[] = "libarchive.so.13";

std::optional<LibArchive> Load() {
  void* library = dlopen(kLibArchiveName, RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  LibArchive functions;
  bool complete = true;
#define QUORVELL_LIBARCHIVE_FIND(name)                                           \
  functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name)); \
  complete = complete && functions.name != nullptr;
  QUORVELL_LIBARCHIVE_FUNCTIONS(QUORVELL_LIBARCHIVE_FIND)
#undef QUORVELL_LIBARCHIVE_FIND
  // Left loaded: the run may read many archives, and unloading saves nothing.
  if (!complete) return std::nullopt;
  return functions;
}

}  // namespace

const LibArchive* LoadedLibArchive() {
  static const std::optional<LibArchive> loaded = Load();
  return loaded ? &*loaded : nullptr;
}

}  // namespace quorvell
