// The terminal a live display draws on, on the host: a terminal device's
// descriptor, written with the job-control signals held.
#pragma once

#include <string_view>

#include "screen/terminal_port.h"

namespace quorvell {

// The terminal on `fd` (not taken over: the caller closes it).
class HostTerminalPort : public TerminalPort {
 public:
  explicit HostTerminalPort(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override;
  void Show(std::string_view bytes, std::string_view resume_frame) override;
  WindowSize Size() override;
  bool InForeground() override;
  bool TakeRedrawRequest() override;
  bool TakeScreenLeft() override;
  void SetLeaveSequence(std::string_view bytes) override;

 private:
  int fd_;
};

}  // namespace quorvell
