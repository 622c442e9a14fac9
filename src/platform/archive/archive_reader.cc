#include "platform/archive/archive_reader.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/archive/libarchive_loader.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace quorvell {

namespace {

using Clock = std::chrono::steady_clock;

// Called only once FindFileIdDiz has found the library loaded.
const LibArchive& Library() { return *LoadedLibArchive(); }

// Small, since most reads are of one member's header.
constexpr std::size_t kBlockSize = 4 * 1024;
constexpr std::string_view kDizName = "FILE_ID.DIZ";

// What the callbacks share with the search: the file, the bounds, and which
// bound stopped the reading, if one did.
struct Source {
  Source(InputFile& file, const ArchiveBounds& bounds, Clock::time_point deadline)
      : file(file), bounds(bounds), deadline(deadline) {}

  InputFile& file;
  const ArchiveBounds& bounds;
  Clock::time_point deadline;
  std::uint64_t bytes_read = 0;
  std::optional<DizSearch> stopped_by;
  std::optional<std::uint64_t> size;  // found when first skipping
  char block[kBlockSize];

  bool OutOfTime() {
    if (Clock::now() < deadline) return false;
    stopped_by = DizSearch::kTooSlow;
    return true;
  }
};

la_ssize_t ReadBlock(struct archive* archive, void* data, const void** buffer) {
  const LibArchive& la = Library();
  auto& source = *static_cast<Source*>(data);
  *buffer = source.block;
  if (source.OutOfTime()) {
    la.archive_set_error(archive, ETIMEDOUT, "time limit");
    return -1;
  }
  if (source.bytes_read >= source.bounds.max_bytes_read) {
    source.stopped_by = DizSearch::kTooManyBytes;
    la.archive_set_error(archive, EFBIG, "read limit");
    return -1;
  }
  std::size_t want = static_cast<std::size_t>(
      std::min<std::uint64_t>(kBlockSize, source.bounds.max_bytes_read - source.bytes_read));
  // An exception must not pass through libarchive's C frames.
  try {
    std::size_t got = source.file.Read(source.block, want);
    source.bytes_read += got;
    return static_cast<la_ssize_t>(got);
  } catch (const Failure&) {
    source.stopped_by = DizSearch::kUnreadable;
    la.archive_set_error(archive, EIO, "read failure");
    return -1;
  }
}

// Skipping and seeking move over data without reading it: a member that
// comes before the FILE_ID.DIZ costs nothing where the file can seek.
la_int64_t SeekTo(struct archive*, void* data, la_int64_t offset, int whence) {
  auto& source = *static_cast<Source*>(data);
  if (source.OutOfTime()) return ARCHIVE_FATAL;
  try {
    std::optional<std::uint64_t> at = source.file.Seek(offset, whence);
    return at ? static_cast<la_int64_t>(*at) : ARCHIVE_FATAL;
  } catch (const Failure&) {
    source.stopped_by = DizSearch::kUnreadable;
    return ARCHIVE_FATAL;
  }
}

// Forward only, and no further than the end, so that what follows reads as
// the end of the file.
la_int64_t SkipBytes(struct archive*, void* data, la_int64_t request) {
  auto& source = *static_cast<Source*>(data);
  if (request <= 0 || source.OutOfTime()) return 0;
  try {
    std::optional<std::uint64_t> at = source.file.Seek(0, SEEK_CUR);
    if (!at) return 0;
    if (!source.size) {
      source.size = source.file.Seek(0, SEEK_END);
      if (!source.size) return 0;
    }
    std::uint64_t to = std::min(*source.size, *at + static_cast<std::uint64_t>(request));
    if (!source.file.Seek(static_cast<std::int64_t>(to), SEEK_SET)) return 0;
    return static_cast<la_int64_t>(to - *at);
  } catch (const Failure&) {
    return 0;  // reading will meet the same failure and say so
  }
}

// Formats and filters that decode in this process; none that would run an
// outside program or open files that an archive names (mtree does).
void SupportOwnFormats(struct archive* archive) {
  const LibArchive& la = Library();
  la.archive_read_support_format_7zip(archive);
  la.archive_read_support_format_ar(archive);
  la.archive_read_support_format_cab(archive);
  la.archive_read_support_format_cpio(archive);
  la.archive_read_support_format_iso9660(archive);
  la.archive_read_support_format_lha(archive);
  la.archive_read_support_format_rar(archive);
  la.archive_read_support_format_rar5(archive);
  la.archive_read_support_format_tar(archive);
  la.archive_read_support_format_xar(archive);
  la.archive_read_support_format_zip(archive);
  la.archive_read_support_filter_bzip2(archive);
  la.archive_read_support_filter_compress(archive);
  la.archive_read_support_filter_gzip(archive);
  la.archive_read_support_filter_lzip(archive);
  la.archive_read_support_filter_lzma(archive);
  la.archive_read_support_filter_xz(archive);
  la.archive_read_support_filter_zstd(archive);
}

bool IsDizAtTopLevel(const char* path) {
  if (path == nullptr) return false;
  std::string_view name(path);
  while (name.starts_with("./") || name.starts_with(".\\")) name.remove_prefix(2);
  return EqualBlindToCase(name, kDizName);
}

struct ArchiveFree {
  void operator()(struct archive* archive) const { Library().archive_read_free(archive); }
};

// The outcome of a libarchive failure: the bound that stopped the reading,
// encryption, no format recognised (opening fails for nothing else that the
// content decides), or damage.
DizSearch FailureOutcome(const Source& source, struct archive* archive, bool opening) {
  const LibArchive& la = Library();
  if (source.stopped_by) return *source.stopped_by;
  // Before a format is chosen, libarchive cannot be asked about encryption.
  if (opening) return DizSearch::kNotAnArchive;
  if (la.archive_read_has_encrypted_entries(archive) > 0) return DizSearch::kEncrypted;
  return DizSearch::kDamaged;
}

DizFound ReadDiz(Source& source, struct archive* archive, struct archive_entry* entry) {
  const LibArchive& la = Library();
  if (la.archive_entry_is_encrypted(entry)) return {DizSearch::kEncrypted, {}};
  if (la.archive_entry_size_is_set(entry) &&
      la.archive_entry_size(entry) > static_cast<la_int64_t>(source.bounds.max_diz_size))
    return {DizSearch::kDizTooLarge, {}};
  DizFound found{DizSearch::kFound, {}};
  char buffer[kBlockSize];
  for (;;) {
    la_ssize_t got = la.archive_read_data(archive, buffer, sizeof buffer);
    if (got == 0) return found;
    if (got < 0) {
      if (la.archive_entry_is_encrypted(entry)) return {DizSearch::kEncrypted, {}};
      return {FailureOutcome(source, archive, false), {}};
    }
    if (found.text.size() + static_cast<std::size_t>(got) > source.bounds.max_diz_size)
      return {DizSearch::kDizTooLarge, {}};
    found.text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

DizFound FindFileIdDiz(InputFile& file, const ArchiveBounds& bounds) {
  if (!LoadedLibArchive()) return {DizSearch::kNoLibrary, {}};
  const LibArchive& la = Library();
  auto source = std::make_unique<Source>(file, bounds, Clock::now() + bounds.time_limit);
  std::unique_ptr<struct archive, ArchiveFree> archive(la.archive_read_new());
  if (!archive) Raise(kOutOfMemory);
  SupportOwnFormats(archive.get());
  la.archive_read_set_read_callback(archive.get(), ReadBlock);
  la.archive_read_set_skip_callback(archive.get(), SkipBytes);
  la.archive_read_set_seek_callback(archive.get(), SeekTo);
  la.archive_read_set_callback_data(archive.get(), source.get());
  if (la.archive_read_open1(archive.get()) != ARCHIVE_OK)
    return {FailureOutcome(*source, archive.get(), true), {}};

  std::size_t examined = 0;
  for (;;) {
    struct archive_entry* entry = nullptr;
    int status = la.archive_read_next_header(archive.get(), &entry);
    if (status == ARCHIVE_EOF) return {DizSearch::kAbsent, {}};
    if (status < ARCHIVE_WARN) return {FailureOutcome(*source, archive.get(), false), {}};
    if (++examined > bounds.max_entries) return {DizSearch::kTooManyEntries, {}};
    if (source->OutOfTime()) return {DizSearch::kTooSlow, {}};
    if (la.archive_entry_filetype(entry) == AE_IFREG && IsDizAtTopLevel(la.archive_entry_pathname(entry)))
      return ReadDiz(*source, archive.get(), entry);
  }
}

std::string_view DizSearchText(DizSearch outcome) {
  switch (outcome) {
    case DizSearch::kFound: return "has a FILE_ID.DIZ";
    case DizSearch::kAbsent: return "has no FILE_ID.DIZ";
    case DizSearch::kNotAnArchive: return "is not an archive";
    case DizSearch::kDamaged: return "is damaged";
    case DizSearch::kEncrypted: return "is encrypted";
    case DizSearch::kUnreadable: return "cannot be read";
    case DizSearch::kNoLibrary: return "cannot be read: libarchive is not installed";
    case DizSearch::kTooManyEntries: return "has too many entries before its FILE_ID.DIZ";
    case DizSearch::kTooManyBytes: return "needs too much reading";
    case DizSearch::kTooSlow: return "takes too long to read";
    case DizSearch::kDizTooLarge: return "has a FILE_ID.DIZ larger than 64 KB";
  }
  return "";
}

}  // namespace quorvell
