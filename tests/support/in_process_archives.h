// Archives read in the test's own process, straight through the archive
// reader's search: the fake of the reader program for unit tests.
#pragma once

#include <optional>
#include <vector>

#include "platform/archive/archive_search.h"
#include "platform/archive/archive_service.h"

namespace quorvell::testing {

class InProcessArchives : public ArchiveService {
 public:
  ArchiveAnswer Look(InputFile& file, const ArchiveRequest& request) override {
    requests.push_back(request);
    if (stopped_with) return StoppedAnswer(*stopped_with, request.names.size());
    return SearchArchive(file, request);
  }
  void SetRunTime(std::chrono::milliseconds run_time) override { run_times.push_back(run_time); }

  // Set: every reading ends so, as a reader held to its bounds ends it.
  std::optional<ArchiveOutcome> stopped_with;
  std::vector<ArchiveRequest> requests;
  std::vector<std::chrono::milliseconds> run_times;
};

}  // namespace quorvell::testing
