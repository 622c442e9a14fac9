/*
 * Words the events of a run and hands them to its log. Events of an area start with the area's
 * number, taken from the RunState, and are recorded at once, except for missing configuration
 * files: those gather in the run until LogConfigsMissing writes them as one line. LogStart and
 * LogEnd take the log itself, so they also serve a run that stops before it has a RunState.
 */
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

void NoteConfigMissing(RunState& run) { run.areas_without_config.push_back(run.area_index); }

// The clearing at the end makes a second call write nothing, so it can be called from more than
// one way out of a run.
void LogConfigsMissing(RunState& run) {
  const std::vector<int>& areas = run.areas_without_config;
  if (areas.empty()) return;
  run.log.Record(std::string("no configuration file for ") + (areas.size() == 1 ? "area " : "areas ") +
                 AreaRanges(areas));
  run.areas_without_config.clear();
}

std::string AreaRanges(const std::vector<int>& areas) {
  std::string text;
  // Each pass takes one stretch of consecutive numbers. With 0, 2, 3, 4, 6 the first pass writes
  // "0", the second moves last from the 2 to the 4 and writes "2-4", and the third writes "6". A
  // number given twice would not join its twin, since only a step of exactly one extends a
  // stretch.
  for (std::size_t first = 0; first < areas.size();) {
    std::size_t last = first;
    while (last + 1 < areas.size() && areas[last + 1] == areas[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(areas[first]);
    if (last > first) text += "-" + std::to_string(areas[last]);
    first = last + 1;
  }
  return text;
}

// The set's key is the area's path in capitals, a backslash and the entry's name as it stands.
// Paths that differ only in case thus share their entries, while host names that differ in case
// stay apart. The insertion does the test and the marking in one step.
void LogLeftOut(RunState& run, const std::vector<LeftOutEntry>& entries) {
  for (const LeftOutEntry& entry : entries) {
    // A folder that two areas name, or a run that meets it again, says it once.
    if (!run.left_out_logged.insert(UpperCase(run.area_path) + "\\" + entry.name).second) continue;
    run.log.Record(AreaHead(run) + "left out \"" + entry.name + "\": " +
                   (entry.why == LeftOutEntry::Why::kUnwanted
                        ? "no DOS name, so DOS programs do not see it"
                        : "a link that leads out of the mapped drives"));
  }
}

// The counts go to the log after the line itself, so new_file_count must already include this file
// when the call is made.
void LogFileAdded(RunState& run, std::string_view name_key, DescriptionSource source) {
  run.log.Record(AreaHead(run) + "added " + std::string(KeyWithoutBlanks(name_key)) +
                 " (description: " + std::string(DescriptionSourceName(source)) + ")");
  LogCounts(run);
}

void LogFileSkipped(RunState& run, std::string_view name_key) {
  run.log.Record(AreaHead(run) + "skipped " + std::string(KeyWithoutBlanks(name_key)) + " (Ctrl-N)");
}

void LogCounts(RunState& run) { run.log.Counted(run.area_count, run.new_file_count); }

void LogFileLeftOut(RunState& run, std::string_view name_key, std::string_view reason) {
  run.log.Record(AreaHead(run) + "left out " + FileNameOfKey(name_key) + ": " +
                 std::string(reason));
}

void LogEnd(RunLog& log, long areas_searched, long new_files, int exit_status,
            std::chrono::steady_clock::duration took) {
  // Holds the seconds with three decimals, 1234 milliseconds becoming "1.234"; snprintf cuts a
  // longer text instead of writing past the end.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f",
                std::chrono::duration<double>(took).count());
  log.RecordEnd("end: " + std::to_string(areas_searched) + " areas searched, " +
             std::to_string(new_files) + " new files found, exit status " +
             std::to_string(exit_status) + ", " + seconds + " s");
}

}  // namespace quorvell
