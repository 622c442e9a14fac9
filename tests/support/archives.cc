/*
 * Builds a complete archive in a string through libarchive's streaming writer. MakeArchive creates
 * the writer, has SetFormat choose container and compression, adds encryption if asked, and only
 * then opens it, because libarchive takes these settings before the open. From there headers and
 * data go in entry by entry, and Collect appends each finished block to the result. Check turns
 * the status of most calls into an exception.
 */
#include "support/archives.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace quorvell::testing {

namespace {

// The write callback: `data` is the string given to archive_write_open. Returning the full size
// tells libarchive that the whole block was taken; a smaller count would make it offer the rest
// again.
la_ssize_t Collect(struct archive*, void* data, const void* buffer, size_t size) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
  return static_cast<la_ssize_t>(size);
}

// Status codes fall as they get worse (OK, WARN, FAILED, FATAL), so a warning passes and only
// FAILED or FATAL throws.
void Check(struct archive* archive, int status, const char* what) {
  if (status < ARCHIVE_WARN)
    throw std::runtime_error(std::string(what) + ": " + archive_error_string(archive));
}

struct WriterFree {
  void operator()(struct archive* archive) const { archive_write_free(archive); }
};
struct EntryFree {
  void operator()(struct archive_entry* entry) const { archive_entry_free(entry); }
};

void SetFormat(struct archive* archive, ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::kZip: Check(archive, archive_write_set_format_zip(archive), "zip"); break;
    case ArchiveFormat::kZipStored:
      Check(archive, archive_write_set_format_zip(archive), "zip");
      Check(archive, archive_write_set_options(archive, "zip:compression=store"), "store");
      break;
    case ArchiveFormat::kSevenZip:
      Check(archive, archive_write_set_format_7zip(archive), "7zip");
      break;
    case ArchiveFormat::kTar:
      Check(archive, archive_write_set_format_pax_restricted(archive), "tar");
      break;
    case ArchiveFormat::kTarGz:
      Check(archive, archive_write_set_format_pax_restricted(archive), "tar");
      Check(archive, archive_write_add_filter_gzip(archive), "gzip");
      break;
    // These share the tar container and differ only in the filter. The last branch below has no
    // test of its own, so a format added to this group without one would be compressed as lzma.
    case ArchiveFormat::kTarBz2:
    case ArchiveFormat::kTarXz:
    case ArchiveFormat::kTarZstd:
    case ArchiveFormat::kTarLzip:
    case ArchiveFormat::kTarLzma:
      Check(archive, archive_write_set_format_pax_restricted(archive), "tar");
      Check(archive,
            format == ArchiveFormat::kTarBz2    ? archive_write_add_filter_bzip2(archive)
            : format == ArchiveFormat::kTarXz   ? archive_write_add_filter_xz(archive)
            : format == ArchiveFormat::kTarZstd ? archive_write_add_filter_zstd(archive)
            : format == ArchiveFormat::kTarLzip ? archive_write_add_filter_lzip(archive)
                                                : archive_write_add_filter_lzma(archive),
            FormatName(format).c_str());
      break;
    case ArchiveFormat::kCpio:
      Check(archive, archive_write_set_format_cpio_newc(archive), "cpio");
      break;
    case ArchiveFormat::kIso9660:
      Check(archive, archive_write_set_format_iso9660(archive), "iso9660");
      break;
    case ArchiveFormat::kXar: Check(archive, archive_write_set_format_xar(archive), "xar"); break;
  }
}

}  // namespace

std::string FormatName(ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::kZip: return "zip";
    case ArchiveFormat::kZipStored: return "stored zip";
    case ArchiveFormat::kSevenZip: return "7z";
    case ArchiveFormat::kTar: return "tar";
    case ArchiveFormat::kTarGz: return "tar.gz";
    case ArchiveFormat::kTarBz2: return "tar.bz2";
    case ArchiveFormat::kTarXz: return "tar.xz";
    case ArchiveFormat::kTarZstd: return "tar.zst";
    case ArchiveFormat::kTarLzip: return "tar.lz";
    case ArchiveFormat::kTarLzma: return "tar.lzma";
    case ArchiveFormat::kCpio: return "cpio";
    case ArchiveFormat::kIso9660: return "iso";
    case ArchiveFormat::kXar: return "xar";
  }
  // Reached only by a value outside the enumeration. With no default label, compilers can warn
  // when a new format lacks a case.
  return "?";
}

std::string MakeArchive(ArchiveFormat format, const std::vector<ArchiveEntry>& entries,
                        const std::string& passphrase) {
  std::unique_ptr<struct archive, WriterFree> archive(archive_write_new());
  SetFormat(archive.get(), format);
  // An empty passphrase leaves the entries unencrypted. The "zip:" prefix addresses the option to
  // the ZIP writer alone.
  if (!passphrase.empty()) {
    Check(archive.get(), archive_write_set_options(archive.get(), "zip:encryption=zipcrypt"),
          "encryption");
    Check(archive.get(), archive_write_set_passphrase(archive.get(), passphrase.c_str()),
          "passphrase");
  }
  // A last block size of 1 means no padding; otherwise the end would be filled up with zeros to a
  // whole block.
  archive_write_set_bytes_in_last_block(archive.get(), 1);
  std::string bytes;
  Check(archive.get(), archive_write_open(archive.get(), &bytes, nullptr, Collect, nullptr),
        "open");
  std::unique_ptr<struct archive_entry, EntryFree> entry(archive_entry_new());
  for (const ArchiveEntry& e : entries) {
    // One entry object serves the whole loop, so it is cleared first, or fields of the previous
    // entry could carry over.
    archive_entry_clear(entry.get());
    archive_entry_set_pathname(entry.get(), e.name.c_str());
    archive_entry_set_filetype(entry.get(), e.folder ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), e.folder ? 0755 : 0644);
    // The size goes in before the header is written, since formats such as tar store it there,
    // ahead of the data.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.content.size()));
    archive_entry_set_mtime(entry.get(), 700000000, 0);
    Check(archive.get(), archive_write_header(archive.get(), entry.get()), "header");
    // archive_write_data returns a byte count or a negative status, so any negative value is
    // passed on as FATAL to make Check throw.
    if (!e.content.empty() &&
        archive_write_data(archive.get(), e.content.data(), e.content.size()) < 0)
      Check(archive.get(), ARCHIVE_FATAL, "data");
  }
  // Closing writes what is still held back, such as the ZIP directory or the compressor's tail, so
  // `bytes` is complete only after it.
  Check(archive.get(), archive_write_close(archive.get()), "close");
  return bytes;
}

}  // namespace quorvell::testing
