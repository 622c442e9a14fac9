// The files of the area being maintained, its folder found once for all of
// them (its new files' facts, their archives).
#pragma once

#include "platform/file_service.h"

namespace quorvell {

struct RunState;

// The folder of run.area_path, opened at the first call for the area.
FolderFiles& AreaFiles(RunState& run);

}  // namespace quorvell
