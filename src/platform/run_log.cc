/*
 * Hands each diagnostic to the findings and then, prefixed, to the run log; also supplies a log
 * that drops its events.
 */
#include "platform/run_log.h"

namespace quorvell {

namespace {
class NoRunLog : public RunLog {
 public:
  void Record(std::string_view) override {}
};
}  // namespace

RunLog& DiscardedRunLog() {
  // One stateless object serves every caller.
  static NoRunLog none;
  return none;
}

void LoggedDiagnostics::Report(std::string_view line) {
  findings_.Report(line);
  log_.Record("diagnostic: " + std::string(line));
}

void LoggedDiagnostics::ReportError(std::string_view line) {
  findings_.Report(line);
  log_.Record("error: " + std::string(line));
}

}  // namespace quorvell
