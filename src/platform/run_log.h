// The run log: what a run did, one event a line, for the sysop to read after
// an unattended run. The run words its events; a sink stamps and keeps them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/diagnostics.h"

namespace quorvell {

class RunLog {
 public:
  virtual ~RunLog() = default;
  // One event, without a line end. Never raises: a log that fails must not
  // stop the work.
  virtual void Record(std::string_view event) = 0;
  // The run's last event, its end: a signal after it adds no end line of
  // its own.
  virtual void RecordEnd(std::string_view event) { Record(event); }
  // The run's counts so far, for the end line a signal that ends the run
  // writes.
  virtual void Counted(long /*areas_searched*/, long /*new_files*/) {}
};

// The log of a run without QUORVELL_LOG: events go nowhere.
RunLog& DiscardedRunLog();

// Keeps the events, for tests.
class RecordedRunLog : public RunLog {
 public:
  void Record(std::string_view event) override { events.emplace_back(event); }
  void Counted(long areas_searched, long new_files) override {
    counted = {areas_searched, new_files};
  }
  std::vector<std::string> events;
  std::pair<long, long> counted{0, 0};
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
