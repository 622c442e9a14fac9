// The area configuration files (system.bbs, system1.bbs ... system99.bbs),
// the area's path inside their record, and the listing that path leads to.
#pragma once

#include <string_view>

#include "platform/channels.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace quorvell {

inline constexpr int kFirstArea = 0;
inline constexpr int kLastArea = 99;
// The path field starts at byte offset 164; only its first 39 bytes count.
inline constexpr long kPathFieldStart = 165;
inline constexpr long kPathWindow = 39;

// " " for area 0, NumberText(area) for the others; its first character is
// dropped wherever it is used.
Text AreaNumberText(int area_index);

// "system" + area digits + ".bbs".
Text AreaConfigFileName(std::string_view area_number_text);

// The area's listing, FILES.BBS inside its folder: area path + "\files.bbs".
Text FilesBbsName(std::string_view area_path);

// Reads the record's first text line from `channel` and takes the path out of
// its window. Error 5 when the window holds no NUL; 62 for an empty file;
// either says which byte of the record is at fault.
Text ReadAreaPath(Channels& channels, int channel);

// The path in a record line, as ReadAreaPath takes it.
Text AreaPathOfRecordLine(std::string_view record_line);

// Why a record gives no path, for the sysop: the byte at fault, with its
// offset and value, and what to do. `line` is the record's first line as
// read (empty when none could be), `stop` how it ended, `next_byte` the byte
// after it (-1 at the end of the file).
FailureDetails RecordFault(std::string_view line, LineStop stop, int next_byte);

}  // namespace quorvell
