// The events of the run log, worded in one place: the start, each area, each
// file added or skipped, and the end. (A failure's line is logged where it
// is written on standard error, failure/failure_line.h.)
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "listing/descriptions.h"
#include "platform/file_service.h"

namespace quorvell {

struct RunState;
class RunLog;
enum class RunMode;

// "start: batch mode (/B), system folder F"; the help screen, "start: help
// screen, ...".
void LogStart(RunLog& log, RunMode mode, std::string_view system_folder);
// "area N: PATH" for an area with a path, "area N: path empty" without one.
void LogArea(RunState& run);
// Notes the current area as one without a configuration file, for
// LogConfigsMissing.
void NoteConfigMissing(RunState& run);
// "no configuration file for areas 3-4, 6-99": every area noted so far, in
// one line; nothing when there is none. Once: the notes are cleared.
void LogConfigsMissing(RunState& run);
// "3-4, 6, 8-99": area numbers in ascending order as ranges.
std::string AreaRanges(const std::vector<int>& areas);
// "area N: left out "NAME": WHY" for each host entry the area's listing
// left out, each once a run.
void LogLeftOut(RunState& run, const std::vector<LeftOutEntry>& entries);
// "area N: added NAME.EXT (description: SOURCE)".
void LogFileAdded(RunState& run, std::string_view name_key, DescriptionSource source);
// "area N: skipped NAME.EXT (Ctrl-N)": the operator passed it over.
void LogFileSkipped(RunState& run, std::string_view name_key);
// The areas searched and the files added so far, for the end line a signal
// that ends the run writes.
void LogCounts(RunState& run);
// "area N: left out NAME.EXT: REASON": a new file the upload settings
// leave out.
void LogFileLeftOut(RunState& run, std::string_view name_key, std::string_view reason);
// "end: A areas searched, F new files found, exit status S, D.DDD s".
void LogEnd(RunLog& log, long areas_searched, long new_files, int exit_status,
            std::chrono::steady_clock::duration took);

}  // namespace quorvell
