#include "area/area_config.h"

#include "platform/failure.h"

namespace quorvell {

Text AreaNumberText(int area_index) {
  return area_index == 0 ? Text(" ") : NumberText(area_index);
}

Text AreaConfigFileName(std::string_view area_number_text) {
  return "system" + MiddlePart(area_number_text, 2) + ".bbs";
}

Text FilesBbsName(std::string_view area_path) { return Text(area_path) + "\\files.bbs"; }

Text AreaPathOfRecordLine(std::string_view record_line) {
  Text window = MiddlePart(record_line, kPathFieldStart, kPathWindow);
  long nul = Find(window, std::string_view("\0", 1));
  // No NUL: the leading part would have a negative length.
  return LeadingPart(window, nul - 1);
}

Text ReadAreaPath(Channels& channels, int channel) {
  return AreaPathOfRecordLine(channels.ReadTextLine(channel));
}

}  // namespace quorvell
