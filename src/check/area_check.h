// What a board check finds in one area with a path: what a /B run would
// append there and why, and what is wrong with the listing and the folder.
#pragma once

#include <optional>
#include <vector>

#include "check/dry_run_files.h"
#include "listing/listing_findings.h"
#include "platform/dir/built_in_dir.h"
#include "run/run_state.h"

namespace quorvell {

struct AreaReport {
  int area_index = 0;
  std::optional<Text> area_path;  // nullopt when the record could not be read
  std::vector<Finding> findings;
  long files_to_add = 0;
};

// What the check needs besides the run's state: its in-memory files, the
// built-in DIR that lists into them, and the board's own files.
struct CheckTools {
  DryRunFiles& files;
  BuiltInDir& listing;
  FileService& board;
  // What the run would report: the archives that give no description are
  // taken from here.
  RecordedDiagnostics& diagnostics;
};

// Runs the area's maintenance as a /B run would, on the check's files, with
// run.area_path read from the area's record, and reports what it met.
void CheckArea(RunState& run, CheckTools& tools, AreaReport& report);

// What a /B run shows where it stops, as a finding, with the reason and
// remedy its line on standard error gives (unless `explained` is false, for
// a cause another finding names). With QUORVELL_AREA_ERRORS=continue, an
// area's own failure is one the run passes over.
Finding StopFinding(const RunState& run, const Failure& failure, bool explained = true);

}  // namespace quorvell
