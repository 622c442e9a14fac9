// Reading uploaded archives for the run: the interface the description
// sources ask, which the host answers in a process of its own (and tests in
// memory).
#pragma once

#include <chrono>

#include "platform/archive/archive_answer.h"
#include "platform/file_service.h"

namespace quorvell {

class ArchiveService {
 public:
  virtual ~ArchiveService() = default;
  // Reads the archive open in `file` as `request` asks. Never raises for
  // what the archive holds or how the reading ends; only a failed
  // allocation of the run's own raises (error 7).
  virtual ArchiveAnswer Look(InputFile& file, const ArchiveRequest& request) = 0;
  // The time all of the run's archive reading may take; past it, Look
  // answers kRunTimeUsedUp without reading. By default there is no such
  // bound.
  virtual void SetRunTime(std::chrono::milliseconds) {}
};

// For a run that reads no archives: every archive "cannot be read".
class NoArchiveService : public ArchiveService {
 public:
  ArchiveAnswer Look(InputFile&, const ArchiveRequest& request) override {
    return StoppedAnswer(ArchiveOutcome::kNoReader, request.names.size());
  }
};

}  // namespace quorvell
