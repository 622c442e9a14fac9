// Archives made in memory with libarchive's writer, for the tests that look
// for description files inside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvell::testing {

enum class ArchiveFormat {
  kZip,
  kZipStored,
  kSevenZip,
  kTar,
  kTarGz,
  kTarBz2,
  kTarXz,
  kTarZstd,
  kTarLzip,
  kTarLzma,
  kCpio,
  kIso9660,
  kXar,
};

// The format's usual name ("tar.xz"), for the tests' messages.
std::string FormatName(ArchiveFormat format);

struct ArchiveEntry {
  std::string name;
  std::string content;
  bool folder = false;
};

// The bytes of an archive holding `entries` in order; with a passphrase the
// entries are encrypted (ZIP only).
std::string MakeArchive(ArchiveFormat format, const std::vector<ArchiveEntry>& entries,
                        const std::string& passphrase = {});

}  // namespace quorvell::testing
