// What the run asks of an uploaded archive (which description files, within
// which bounds) and what reading it gave, as the run and the archive reader
// program both know them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

struct ArchiveBounds {
  // Entries looked at before the first description file asked for is found.
  std::uint32_t max_entries = 10000;
  // Bytes read from the archive file; data skipped by seeking is not read.
  std::uint64_t max_bytes_read = 32u << 20;
  std::chrono::milliseconds time_limit{2000};
  // The largest description file taken.
  std::uint32_t max_text_size = 64 * 1024;
};

// Description files looked for at the archive's top level, blind to case:
// the first is the one wanted most, and the reading stops when it is found.
struct ArchiveRequest {
  std::vector<std::string> names;
  ArchiveBounds bounds;
};

// How far the reading went. Only kRead read the archive as asked: to its end,
// or as far as the first name.
enum class ArchiveOutcome : unsigned char {
  kRead,
  kNotAnArchive,
  kDamaged,
  kEncrypted,
  kUnreadable,      // the file layer failed while reading
  kTooManyEntries,
  kTooManyBytes,
  kTooSlow,
  kTooMuchMemory,
  kReaderFailed,    // the archive reader ended without an answer
  kNoReader,        // the archive reader could not be started
  kRunTimeUsedUp,   // the run's time for reading archives was used up
};
inline constexpr unsigned char kLastArchiveOutcome =
    static_cast<unsigned char>(ArchiveOutcome::kRunTimeUsedUp);

enum class MemberState : unsigned char {
  kNotSeen,  // not found as far as the reading went
  kFound,
  kTooLarge,
  kEncrypted,
};
inline constexpr unsigned char kLastMemberState = static_cast<unsigned char>(MemberState::kEncrypted);

struct MemberFound {
  MemberState state = MemberState::kNotSeen;
  std::string text;  // the file's bytes when found

  bool operator==(const MemberFound&) const = default;
};

struct ArchiveAnswer {
  ArchiveOutcome outcome = ArchiveOutcome::kRead;
  std::vector<MemberFound> members;  // one for each name asked, in its order

  bool operator==(const ArchiveAnswer&) const = default;
};

// An answer of `names` members none of them seen, for a reading that
// stopped before it began.
ArchiveAnswer StoppedAnswer(ArchiveOutcome outcome, std::size_t names);

// Why an archive gave no description, for the sysop: "is damaged",
// "has too many entries before its FILE_ID.DIZ" (the names asked, joined
// with "or").
std::string OutcomeText(ArchiveOutcome outcome, const std::vector<std::string>& names);

// Why a description file gave nothing: "has a DESC.SDI larger than 64 KB".
std::string MemberText(MemberState state, std::string_view name, const ArchiveBounds& bounds);

}  // namespace quorvell
