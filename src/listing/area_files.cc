/*
 * Opens the current area's folder on first use and opens it anew when the area index changes.
 */
#include "listing/area_files.h"

#include "run/run_state.h"

namespace quorvell {

FolderFiles& AreaFiles(RunState& run) {
  if (!run.area_files || run.area_files_index != run.area_index) {
    run.area_files = run.files.OpenFolder(UpperCase(run.area_path));
    run.area_files_index = run.area_index;
  }
  return *run.area_files;
}

}  // namespace quorvell
