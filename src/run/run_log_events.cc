#include "run/run_log_events.h"

#include <cstdio>
#include <string>

#include "area/area_config.h"
#include "failure/failure.h"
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

void LogStart(RunState& run) {
  run.log.Record("start: " + std::string(ModeWords(run.run_mode)) + ", system folder " +
                 run.system_folder);
}

void LogArea(RunState& run) {
  run.log.Record(AreaHead(run) + (run.area_path.empty() ? "path empty" : run.area_path));
}

void LogConfigMissing(RunState& run) {
  run.log.Record(AreaHead(run) + AreaConfigFileName(run.area_number_text) + " missing");
}

void LogFileAdded(RunState& run, std::string_view name_key, DescriptionSource source) {
  std::string_view name = name_key.substr(0, name_key.find_last_not_of(' ') + 1);
  run.log.Record(AreaHead(run) + "added " + std::string(name) + " (description: " +
                 std::string(DescriptionSourceName(source)) + ")");
}

void LogErrorScreen(RunState& run, int error) {
  if (error == kFileNotFound) {
    run.log.Record("error screen: Can't find " + UpperCase(run.opened_file_name) +
                   " (error 53)");
  } else {
    run.log.Record("error screen: error " + std::to_string(error) + " during the " +
                   run.routine_name + " routine");
  }
}

void LogEnd(RunState& run, int exit_status, std::chrono::steady_clock::duration took) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f",
                std::chrono::duration<double>(took).count());
  run.log.Record("end: " + std::to_string(run.area_count) + " areas searched, " +
                 std::to_string(run.new_file_count) + " new files found, exit status " +
                 std::to_string(exit_status) + ", " + seconds + " s");
}

}  // namespace quorvell
