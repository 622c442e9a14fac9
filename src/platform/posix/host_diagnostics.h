// The diagnostics on the host: standard error, held back while the live
// screen owns the terminal.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"

namespace quorvell {

// Standard error, each line prefixed with the program's name. While the live
// screen owns the terminal that standard error also reaches, lines are held
// and written after the final screen: the first and the last of them, with
// a line that counts those left out between, so that an interpreter that
// prints without end cannot fill the memory.
class HostDiagnostics : public Diagnostics {
 public:
  static constexpr std::size_t kHeldFirst = 200;
  static constexpr std::size_t kHeldLast = 200;

  explicit HostDiagnostics(std::string program_name) : program_name_(std::move(program_name)) {}
  ~HostDiagnostics() override { Release(); }

  void Report(std::string_view line) override;
  void Hold() { holding_ = true; }
  // Writes what was held, and everything after it at once.
  void Release();
  // Whether every line so far reached standard error whole.
  bool all_written() const { return all_written_; }

 private:
  void Write(const std::string& line);

  std::string program_name_;
  bool holding_ = false;
  bool all_written_ = true;
  std::vector<std::string> held_first_;
  std::deque<std::string> held_last_;
  long left_out_ = 0;
};

}  // namespace quorvell
