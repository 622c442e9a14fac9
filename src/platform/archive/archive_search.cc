#include "platform/archive/archive_search.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/failure.h"
#include "platform/text.h"

namespace quorvell {

namespace {

using Clock = std::chrono::steady_clock;

// Small, since most reads are of one member's header.
constexpr std::size_t kBlockSize = 4 * 1024;

// What the callbacks share with the search: the file, the bounds, and which
// bound stopped the reading, if one did.
struct Source {
  Source(InputFile& file, const ArchiveBounds& bounds)
      : file(file), bounds(bounds), deadline(Clock::now() + bounds.time_limit) {}

  InputFile& file;
  const ArchiveBounds& bounds;
  Clock::time_point deadline;
  std::uint64_t bytes_read = 0;
  std::optional<ArchiveOutcome> stopped_by;
  std::optional<std::uint64_t> size;  // found when first skipping
  char block[kBlockSize];

  bool OutOfTime() {
    if (Clock::now() < deadline) return false;
    stopped_by = ArchiveOutcome::kTooSlow;
    return true;
  }
};

la_ssize_t ReadBlock(struct archive* archive, void* data, const void** buffer) {
  auto& source = *static_cast<Source*>(data);
  *buffer = source.block;
  if (source.OutOfTime()) {
    archive_set_error(archive, ETIMEDOUT, "time limit");
    return -1;
  }
  if (source.bytes_read >= source.bounds.max_bytes_read) {
    source.stopped_by = ArchiveOutcome::kTooManyBytes;
    archive_set_error(archive, EFBIG, "read limit");
    return -1;
  }
  std::size_t want = static_cast<std::size_t>(
      std::min<std::uint64_t>(kBlockSize, source.bounds.max_bytes_read - source.bytes_read));
  // An exception must not pass through libarchive's C frames.
  try {
    std::size_t got = source.file.Read(source.block, want);
    source.bytes_read += got;
    return static_cast<la_ssize_t>(got);
  } catch (const Failure& failure) {
    source.stopped_by = failure.number() == kOutOfMemory ? ArchiveOutcome::kTooMuchMemory
                                                         : ArchiveOutcome::kUnreadable;
    archive_set_error(archive, EIO, "read failure");
    return -1;
  }
}

// Skipping and seeking move over data without reading it: a member that
// comes before the description costs nothing where the file can seek.
la_int64_t SeekTo(struct archive*, void* data, la_int64_t offset, int whence) {
  auto& source = *static_cast<Source*>(data);
  if (source.OutOfTime()) return ARCHIVE_FATAL;
  try {
    std::optional<std::uint64_t> at = source.file.Seek(offset, whence);
    return at ? static_cast<la_int64_t>(*at) : ARCHIVE_FATAL;
  } catch (const Failure&) {
    source.stopped_by = ArchiveOutcome::kUnreadable;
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

// The formats and filters of uploads, each decoded in this process: none
// that would run an outside program or open files an archive names
// (mtree), and none that uploads do not come in, since each is code a
// hostile file can reach: cpio, ISO 9660 and xar (whose XML reader is the
// largest of them) are left out.
void SupportUploadFormats(struct archive* archive) {
  archive_read_support_format_7zip(archive);
  archive_read_support_format_ar(archive);
  archive_read_support_format_cab(archive);
  archive_read_support_format_lha(archive);
  archive_read_support_format_rar(archive);
  archive_read_support_format_rar5(archive);
  archive_read_support_format_tar(archive);
  archive_read_support_format_zip(archive);
  archive_read_support_filter_bzip2(archive);
  archive_read_support_filter_compress(archive);
  archive_read_support_filter_gzip(archive);
  archive_read_support_filter_lzip(archive);
  archive_read_support_filter_lzma(archive);
  archive_read_support_filter_xz(archive);
  archive_read_support_filter_zstd(archive);
}

// The index of the name `path` is at the top level, if any.
std::optional<std::size_t> AskedName(const char* path, const std::vector<std::string>& names) {
  if (path == nullptr) return std::nullopt;
  std::string_view name(path);
  while (name.starts_with("./") || name.starts_with(".\\")) name.remove_prefix(2);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (EqualBlindToCase(name, names[i])) return i;
  return std::nullopt;
}

// A regular file, or a member whose archive does not say (binutils' ar
// writes no file type).
bool IsFile(struct archive_entry* entry) {
  auto type = archive_entry_filetype(entry);
  return type == AE_IFREG || type == 0;
}

struct ArchiveFree {
  void operator()(struct archive* archive) const { archive_read_free(archive); }
};

// The outcome of a libarchive failure: the bound that stopped the reading,
// memory, encryption, no format recognised (at the opening), or damage. A
// cut compressed file fails at the opening too, but in its decoder: it is
// damaged, as a cut zip is.
ArchiveOutcome FailureOutcome(const Source& source, struct archive* archive, bool opening,
                              int saved_errno) {
  if (source.stopped_by) return *source.stopped_by;
  if (archive_errno(archive) == ENOMEM || saved_errno == ENOMEM)
    return ArchiveOutcome::kTooMuchMemory;
  // Before a format is chosen, libarchive cannot be asked about encryption.
  // It says that no format fits with EILSEQ, its "file format" error.
  if (opening)
    return archive_errno(archive) == EILSEQ ? ArchiveOutcome::kNotAnArchive
                                            : ArchiveOutcome::kDamaged;
  if (archive_read_has_encrypted_entries(archive) > 0) return ArchiveOutcome::kEncrypted;
  return ArchiveOutcome::kDamaged;
}

// The member's text into `found`; the outcome of the reading when it fails.
std::optional<ArchiveOutcome> ReadMember(Source& source, struct archive* archive,
                                         struct archive_entry* entry, MemberFound& found) {
  if (archive_entry_is_encrypted(entry)) {
    found.state = MemberState::kEncrypted;
    return std::nullopt;
  }
  std::uint32_t largest = source.bounds.max_text_size;
  if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > la_int64_t{largest}) {
    found.state = MemberState::kTooLarge;
    return std::nullopt;
  }
  std::string text;
  char buffer[kBlockSize];
  for (;;) {
    errno = 0;
    la_ssize_t got = archive_read_data(archive, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (archive_entry_is_encrypted(entry)) {
        found.state = MemberState::kEncrypted;
        return std::nullopt;
      }
      return FailureOutcome(source, archive, false, errno);
    }
    if (text.size() + static_cast<std::size_t>(got) > largest) {
      found.state = MemberState::kTooLarge;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  found = {MemberState::kFound, std::move(text)};
  return std::nullopt;
}

}  // namespace

ArchiveAnswer SearchArchive(InputFile& file, const ArchiveRequest& request) {
  ArchiveAnswer answer = StoppedAnswer(ArchiveOutcome::kRead, request.names.size());
  if (request.names.empty()) return answer;
  auto source = std::make_unique<Source>(file, request.bounds);
  std::unique_ptr<struct archive, ArchiveFree> archive(archive_read_new());
  if (!archive) Raise(kOutOfMemory);
  SupportUploadFormats(archive.get());
  archive_read_set_read_callback(archive.get(), ReadBlock);
  archive_read_set_skip_callback(archive.get(), SkipBytes);
  archive_read_set_seek_callback(archive.get(), SeekTo);
  archive_read_set_callback_data(archive.get(), source.get());
  errno = 0;
  if (archive_read_open1(archive.get()) != ARCHIVE_OK) {
    answer.outcome = FailureOutcome(*source, archive.get(), true, errno);
    return answer;
  }

  std::uint32_t examined = 0;
  for (;;) {
    struct archive_entry* entry = nullptr;
    errno = 0;
    int status = archive_read_next_header(archive.get(), &entry);
    if (status == ARCHIVE_EOF) return answer;
    if (status < ARCHIVE_WARN) {
      answer.outcome = FailureOutcome(*source, archive.get(), false, errno);
      return answer;
    }
    if (++examined > request.bounds.max_entries) {
      answer.outcome = ArchiveOutcome::kTooManyEntries;
      return answer;
    }
    if (source->OutOfTime()) {
      answer.outcome = ArchiveOutcome::kTooSlow;
      return answer;
    }
    if (!IsFile(entry)) continue;
    std::optional<std::size_t> asked = AskedName(archive_entry_pathname(entry), request.names);
    if (!asked || answer.members[*asked].state != MemberState::kNotSeen) continue;
    if (auto failed = ReadMember(*source, archive.get(), entry, answer.members[*asked])) {
      answer.members[*asked] = {};
      answer.outcome = *failed;
      return answer;
    }
    if (*asked == 0) return answer;
  }
}

}  // namespace quorvell
