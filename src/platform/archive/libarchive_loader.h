// libarchive, loaded when the first archive is read: it and what it needs
// (XML and Unicode libraries, the C++ runtime) would otherwise be loaded by
// every run, descriptions from FILE_ID.DIZ or not.
#pragma once

#include <archive.h>
#include <archive_entry.h>

namespace quorvell {

// The functions the archive search calls.
#define QUORVELL_LIBARCHIVE_FUNCTIONS(X)  \
  X(archive_read_new)                     \
  X(archive_read_free)                    \
  X(archive_read_support_format_7zip)     \
  X(archive_read_support_format_ar)       \
  X(archive_read_support_format_cab)      \
  X(archive_read_support_format_cpio)     \
  X(archive_read_support_format_iso9660)  \
  X(archive_read_support_format_lha)      \
  X(archive_read_support_format_rar)      \
  X(archive_read_support_format_rar5)     \
  X(archive_read_support_format_tar)      \
  X(archive_read_support_format_xar)      \
  X(archive_read_support_format_zip)      \
  X(archive_read_support_filter_bzip2)    \
  X(archive_read_support_filter_compress) \
  X(archive_read_support_filter_gzip)     \
  X(archive_read_support_filter_lzip)     \
  X(archive_read_support_filter_lzma)     \
  X(archive_read_support_filter_xz)       \
  X(archive_read_support_filter_zstd)     \
  X(archive_read_set_read_callback)       \
  X(archive_read_set_skip_callback)       \
  X(archive_read_set_seek_callback)       \
  X(archive_read_set_callback_data)       \
  X(archive_read_open1)                   \
  X(archive_read_next_header)             \
  X(archive_read_data)                    \
  X(archive_read_has_encrypted_entries)   \
  X(archive_set_error)                    \
  X(archive_entry_is_encrypted)           \
  X(archive_entry_size_is_set)            \
  X(archive_entry_size)                   \
  X(archive_entry_filetype)               \
  X(archive_entry_pathname)

struct LibArchive {
#define QUORVELL_LIBARCHIVE_POINTER(name) decltype(&::name) name = nullptr;
  QUORVELL_LIBARCHIVE_FUNCTIONS(QUORVELL_LIBARCHIVE_POINTER)
#undef QUORVELL_LIBARCHIVE_POINTER
};

// The library, loaded on the first call by the host (posix/load_libarchive);
// null when it is not installed.
const LibArchive* LoadedLibArchive();

}  // namespace quorvell
