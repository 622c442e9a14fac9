// The events of the run log, worded in one place: the start, each area, each
// file added, and the end. (A failure's line is logged where it is written
// on standard error, failure/failure_line.h.)
#pragma once

#include <chrono>
#include <string_view>

#include "listing/descriptions.h"

namespace quorvell {

struct RunState;
class RunLog;
enum class RunMode;

// "start: batch mode (/B), system folder F"; the help screen, "start: help
// screen, ...".
void LogStart(RunLog& log, RunMode mode, std::string_view system_folder);
// "area N: PATH" for an area with a path, "area N: path empty" without one.
void LogArea(RunState& run);
// "area N: system<N>.bbs missing".
void LogConfigMissing(RunState& run);
// "area N: added NAME.EXT (description: SOURCE)".
void LogFileAdded(RunState& run, std::string_view name_key, DescriptionSource source);
// "end: A areas searched, F new files found, exit status S, D.DDD s".
void LogEnd(RunLog& log, long areas_searched, long new_files, int exit_status,
            std::chrono::steady_clock::duration took);

}  // namespace quorvell
