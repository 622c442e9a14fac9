/*
 * Turns a finished BoardReport into the text shown to the user and into an exit status. Both only
 * read the report, so they can be called in either order.
 */
#include "check/check_report.h"

#include "area/area_config.h"
#include "screen/cp437.h"

namespace quorvell {

namespace {

std::string Shown(std::string_view text) {
  std::string shown;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    // The unsigned byte keeps values from 128 up positive for the glyph lookup; 127 and control
    // characters go there too, so a stray line end cannot break a finding's line.
    if (byte >= 32 && byte < 127)
      shown.push_back(c);
    else
      shown += Cp437Utf8(byte);
  }
  return shown;
}

// Only 1 takes the singular, so zero reads "0 files".
std::string Counted(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string ReportText(const BoardReport& report) {
  std::string text;
  for (const AreaReport& area : report.areas) {
    text += "area " + std::to_string(area.area_index);
    if (area.area_path) text += ": " + Shown(*area.area_path);
    text += "\n";
    for (const Finding& finding : area.findings)
      text += "  " + finding.tag + ": " + Shown(FindingText(finding)) + "\n";
  }
  // Areas with an empty path or no configuration file have no entry here and are counted
  // separately.
  long checked = static_cast<long>(report.areas.size());
  text += Counted(checked, "area", "areas") + " checked, " +
          Counted(report.areas_with_empty_path, "with an empty path", "with empty paths") + ", " +
          Counted(report.areas_without_config, "without a configuration file",
                  "without configuration files") +
          ": " + Counted(report.FindingCount(), "finding", "findings") + ", " +
          Counted(report.FilesToAdd(), "file", "files") + " a /B run would add\n";
  return text;
}

int CheckExitStatus(const BoardReport& report) {
  // Holds only if every area lacks its file; one area that has it, even with an empty path, leads
  // to the findings test.
  if (report.areas_without_config == kLastArea - kFirstArea + 1) return kCheckImpossible;
  return report.FindingCount() > 0 ? kCheckFindings : kCheckClean;
}

}  // namespace quorvell
