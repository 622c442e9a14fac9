// Archives read by the archive reader program, in a helper process held to
// a memory limit, a processor-time limit and a wall-clock deadline for each
// archive, whatever libarchive does inside one of its calls; and, for the
// whole run, to the run's time for reading archives.
#pragma once

#include <memory>
#include <optional>

#include "platform/archive/archive_protocol.h"
#include "platform/archive/archive_service.h"
#include "platform/helper_process.h"

namespace quorvell {

// The reader's address space: room for a 64 MB dictionary (7-Zip's Ultra,
// xz -9) or a 128 MB zstd window beside libarchive and what it loads (some
// 45 MB of it), and no more.
inline constexpr std::uint64_t kArchiveReaderMemory = 256u << 20;
// How long a reader may take to start and say it is ready.
inline constexpr std::chrono::milliseconds kArchiveReaderStartBound{5000};

class HelperArchiveService : public ArchiveService {
 public:
  explicit HelperArchiveService(HelperStarter& starter) : starter_(starter) {}
  // One reader serves archive after archive; it is started when the first is
  // read, and again after one was ended.
  ArchiveAnswer Look(InputFile& file, const ArchiveRequest& request) override;
  void SetRunTime(std::chrono::milliseconds run_time) override { run_time_left_ = run_time; }

 private:
  using Clock = std::chrono::steady_clock;

  bool StartReader();
  // The next message, waiting at most `longest`; none when the wait ran out
  // (`ended` false) or the reader is gone or went wrong (`ended` true).
  std::optional<Message> Receive(std::chrono::milliseconds longest, bool& ended);
  // Time spent since `since`, counted against `left` and the run's time; a
  // wait longer than it could take (the run was stopped, Ctrl-Z) counts as
  // `asked` and a little more.
  void Charge(Clock::time_point since, std::chrono::milliseconds asked,
              std::chrono::milliseconds& left);
  ArchiveAnswer Ended(ArchiveOutcome outcome, std::size_t names);

  HelperStarter& starter_;
  std::unique_ptr<HelperProcess> reader_;
  MessageReader messages_;
  bool cannot_start_ = false;
  std::optional<std::chrono::milliseconds> run_time_left_;
  char piece_[kMaxReadPiece];
};

}  // namespace quorvell
