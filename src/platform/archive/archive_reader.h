// Finding the FILE_ID.DIZ inside an uploaded archive with libarchive, in
// memory and within fixed bounds, since the archives come from callers.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_service.h"

namespace quorvell {

struct ArchiveBounds {
  // Entries looked at before the FILE_ID.DIZ is found.
  std::size_t max_entries = 10000;
  // Bytes read from the archive file; data skipped by seeking is not read.
  std::uint64_t max_bytes_read = 32u << 20;
  std::chrono::steady_clock::duration time_limit = std::chrono::seconds(2);
  std::size_t max_diz_size = 64 * 1024;
};

enum class DizSearch {
  kFound,
  kAbsent,  // an archive without a FILE_ID.DIZ at its top level
  kNotAnArchive,
  kDamaged,
  kEncrypted,
  kUnreadable,  // the file layer failed while reading
  kNoLibrary,   // libarchive could not be loaded
  kTooManyEntries,
  kTooManyBytes,
  kTooSlow,
  kDizTooLarge,
};

struct DizFound {
  DizSearch outcome = DizSearch::kAbsent;
  std::string text;  // the DIZ's bytes when found
};

// Looks through the archive in `file`, whatever its name, for the first
// regular file named FILE_ID.DIZ (in any case) at its top level. A failed
// read is an outcome like the others; only a failed allocation raises
// (error 7).
DizFound FindFileIdDiz(InputFile& file, const ArchiveBounds& bounds = {});

// Why an archive gave no description, for the sysop: "is damaged".
std::string_view DizSearchText(DizSearch outcome);

}  // namespace quorvell
