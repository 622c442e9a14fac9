// The run log: what a run did, one event a line, for the sysop to read after
// an unattended run. The run words its events; a sink stamps and keeps them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"

namespace quorvell {

class RunLog {
 public:
  virtual ~RunLog() = default;
  // One event, without a line end. Never raises: a log that fails must not
  // stop the work.
  virtual void Record(std::string_view event) = 0;
};

// The log of a run without QUORVELL_LOG: events go nowhere.
RunLog& DiscardedRunLog();

// Keeps the events, for tests.
class RecordedRunLog : public RunLog {
 public:
  void Record(std::string_view event) override { events.emplace_back(event); }
  std::vector<std::string> events;
};

// Every finding goes to `findings` as before, and to the run log as well:
// "diagnostic: " and the line, or for a failure "error: " and the line.
class LoggedDiagnostics : public Diagnostics {
 public:
  LoggedDiagnostics(Diagnostics& findings, RunLog& log) : findings_(findings), log_(log) {}
  void Report(std::string_view line) override;
  void ReportError(std::string_view line) override;

 private:
  Diagnostics& findings_;
  RunLog& log_;
};

}  // namespace quorvell
