#include "run/run_log_events.h"

#include <cstdio>
#include <string>

#include "area/area_config.h"
#include "listing/listing_keys.h"
#include "run/run_state.h"

namespace quorvell {

namespace {

std::string AreaHead(const RunState& run) { return "area " + std::to_string(run.area_index) + ": "; }

std::string_view ModeWords(RunMode mode) {
  switch (mode) {
    case RunMode::kBatch:
      return "batch mode (/B)";
    case RunMode::kManual:
      return "manual mode (/M)";
    case RunMode::kUndecided:
      break;
  }
  return "help screen";
}

}  // namespace

void LogStart(RunLog& log, RunMode mode, std::string_view system_folder) {
  log.Record("start: " + std::string(ModeWords(mode)) + ", system folder " +
             std::string(system_folder));
}

void LogArea(RunState& run) {
  run.log.Record(AreaHead(run) + (run.area_path.empty() ? "path empty" : run.area_path));
}

void LogConfigMissing(RunState& run) {
  run.log.Record(AreaHead(run) + AreaConfigFileName(run.area_number_text) + " missing");
}

void LogFileAdded(RunState& run, std::string_view name_key, DescriptionSource source) {
  run.log.Record(AreaHead(run) + "added " + std::string(KeyWithoutBlanks(name_key)) +
                 " (description: " + std::string(DescriptionSourceName(source)) + ")");
}

void LogEnd(RunLog& log, long areas_searched, long new_files, int exit_status,
            std::chrono::steady_clock::duration took) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f",
                std::chrono::duration<double>(took).count());
  log.Record("end: " + std::to_string(areas_searched) + " areas searched, " +
             std::to_string(new_files) + " new files found, exit status " +
             std::to_string(exit_status) + ", " + seconds + " s");
}

}  // namespace quorvell
