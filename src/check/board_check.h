// A check of a whole board: every area a /B run would visit, gone through
// as that run would go, but on to the last area whatever it meets, and
// without writing anything.
#pragma once

#include <string>
#include <vector>

#include "check/area_check.h"
#include "platform/archive/archive_service.h"
#include "platform/environment.h"

namespace quorvell {

struct BoardReport {
  std::vector<AreaReport> areas;  // areas whose record names a path or fails
  int areas_without_config = 0;
  int areas_with_empty_path = 0;
  // Set-up mistakes a run would report before its first area (a setting
  // it ignores), for standard error.
  std::vector<std::string> setup_notes;

  long FindingCount() const;
  long FilesToAdd() const;
};

// `board` reads the board's files; `names`, `environment` and `archives`
// are the host's, as a run would have them.
BoardReport CheckBoard(FileService& board, const DosNames& names, const Environment& environment,
                       ArchiveService& archives);

}  // namespace quorvell
