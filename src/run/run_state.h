// Everything a run keeps from its start to its end, in one object passed to
// every stage that needs it.
#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "listing/descript_ion.h"
#include "listing/descriptions.h"
#include "listing/listing_keys.h"
#include "listing/passed_over.h"
#include "listing/upload_rules.h"
#include "platform/archive/archive_service.h"
#include "platform/channels.h"
#include "platform/diagnostics.h"
#include "platform/environment.h"
#include "platform/interpreter.h"
#include "platform/run_log.h"
#include "platform/text.h"
#include "screen/screen.h"

namespace quorvell {

enum class RunMode { kUndecided = -1, kBatch = 0, kManual = 1 };

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
// Another run holds the board: a temporary failure, for a scheduler to retry.
inline constexpr int kExitBoardBusy = 75;

struct RunState {
  RunState(Screen& screen, FileService& files, CommandInterpreter& interpreter,
           BuiltInInterpreter& built_in_interpreter, const Environment& environment,
           Diagnostics& diagnostics, RunLog& log = DiscardedRunLog(),
           ArchiveService& archives = NoArchives())
      : screen(screen),
        files(files),
        channels(files),
        interpreter(interpreter),
        built_in_interpreter(built_in_interpreter),
        environment(environment),
        diagnostics(diagnostics),
        log(log),
        archives(archives) {}

  // For runs that read no archives.
  static ArchiveService& NoArchives() {
    static NoArchiveService none;
    return none;
  }

  Screen& screen;
  FileService& files;
  Channels channels;
  CommandInterpreter& interpreter;
  BuiltInInterpreter& built_in_interpreter;
  const Environment& environment;
  Diagnostics& diagnostics;
  RunLog& log;
  ArchiveService& archives;

  RunMode run_mode = RunMode::kUndecided;
  // When the run began: a file changed less than the settle time before it
  // is left for a later run.
  std::chrono::system_clock::time_point began = std::chrono::system_clock::now();
  // Which new files are left out (the upload settings).
  UploadRules upload_rules;
  // The new files of the area being maintained that were passed over.
  std::vector<PassedOver> passed_over;
  // Where a batch run takes each new file's description from, the first
  // source that gives one winning (an opt-in setting); none: the fixed text.
  std::vector<DescriptionSource> description_sources;
  // Where Tab takes a manual prompt's description from: the setting's
  // sources, or all of them when it names none.
  std::vector<DescriptionSource> tab_sources;
  // The time all of the run's archive reading may take, and whether the
  // diagnostic that it is used up has been given.
  std::chrono::seconds archive_time{0};
  bool archive_time_reported = false;
  // The folder of the area whose new files are described (area_files_index),
  // found once for all of them, and its DESCRIPT.ION, read once when a
  // description is first looked for in it.
  std::unique_ptr<FolderFiles> area_files;
  int area_files_index = -1;
  std::optional<DescriptIon> area_descript_ion;
  int area_descript_ion_index = -1;
  // QUORVELL_AREA_ERRORS=continue: an area's own failure is reported and the
  // sweep goes on with the next area.
  bool continue_after_area_errors = false;
  // The areas passed over for their own failures, in the order met.
  std::vector<int> failed_areas;
  bool failed_areas_told = false;  // the closing line naming them
  long new_file_count = 0;
  long area_count = 0;
  Text new_file_text;
  Text area_count_text;
  int area_index = 0;
  Text area_number_text;
  Text area_path;
  Text opened_file_name;
  Text routine_name;
  ListingKeys listing_keys;
  // The areas met so far without a configuration file, for one line of the
  // run log at the end.
  std::vector<int> areas_without_config;
  // The host entries the log has named as left out of an area's listing, by
  // the area's path and their names.
  std::set<std::string> left_out_logged;
  // How long another program's lock on a FILES.BBS is waited for, read at
  // the first; whether the log has said that a file system takes no lock.
  std::optional<std::chrono::seconds> lock_wait;
  bool said_no_file_locks = false;
};

}  // namespace quorvell
