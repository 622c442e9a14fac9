// The run log as a host file: each event stamped with the local time and the
// process, and appended in one write, so that rotation and several boards
// sharing one file keep whole lines.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/diagnostics.h"
#include "platform/run_log.h"

namespace quorvell {

class HostRunLog : public RunLog {
 public:
  // Opens `path` for appending, creating it when missing. Null, with the
  // reason in `why`, when it cannot be opened. A later failure is reported
  // once to `trouble`, and the log is given up; the run goes on.
  static std::unique_ptr<HostRunLog> Open(const std::string& path, std::string program_name,
                                          Diagnostics& trouble, std::string& why);
  ~HostRunLog() override;
  HostRunLog(const HostRunLog&) = delete;
  HostRunLog& operator=(const HostRunLog&) = delete;

  void Record(std::string_view event) override;
  // Holds back the signals that end a run while the end is written, and
  // disarms the end line a signal would write.
  void RecordEnd(std::string_view event) override;
  void Counted(long areas_searched, long new_files) override;

  // From now on a signal that ends the run writes its end line here
  // ("end: ended by SIGTERM, ..."), the run having begun at `started`.
  void EndOnSignals(std::chrono::steady_clock::time_point started);

 private:
  HostRunLog(int fd, std::string path, std::string program_name, Diagnostics& trouble);

  void GiveUp();

  int fd_;
  bool ends_on_signals_ = false;
  std::string path_;
  std::string prefix_;  // "quorv200[PID]: "
  Diagnostics& trouble_;
  // False while the file ends in a line another write left unended.
  bool starts_a_line_ = true;
};

// "2026-12-22T17:30:34+01:00": the local time now, ISO 8601 with its offset;
// the offset in seconds goes to `utc_offset` too, when given.
std::string LocalTimestamp(long* utc_offset = nullptr);

}  // namespace quorvell
