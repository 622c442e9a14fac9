// Findings for the sysop (set-up mistakes, suspicious listings, the
// interpreter's own messages): one plain line each, never on the screen or
// on standard output, which carries the final screen text alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // One finding, without a line end.
  virtual void Report(std::string_view line) = 0;
  // A failure that ended the run or an area's turn: a line like any other
  // here; the run log tells it from the findings.
  virtual void ReportError(std::string_view line) { Report(line); }
};

// Keeps the lines, for tests and for callers that decide later.
class RecordedDiagnostics : public Diagnostics {
 public:
  void Report(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace quorvell
