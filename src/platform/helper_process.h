// A helper program the run starts for work that must be held to bounds the
// run itself cannot hold it to (reading a hostile archive): started by the
// host's process service, talked to through its standard input and output,
// limited in memory and processor time, and ended at any moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorvell {

struct HelperLimits {
  std::uint64_t memory_bytes = 0;  // its address space
  std::chrono::seconds processor_time{0};
};

enum class HelperRead {
  kSome,      // bytes were added
  kTimedOut,  // the deadline passed first
  kEnded,     // it closed its output: it has ended, or is ending
};

class HelperProcess {
 public:
  // Ends it, if it has not ended, and waits for it: nothing is left behind.
  virtual ~HelperProcess() = default;
  // All of `bytes` to its input; false when it has gone.
  virtual bool Write(std::string_view bytes) = 0;
  // The same, with a copy of the host's `handle` of an open file given to
  // it along with the bytes.
  virtual bool WriteWithHandle(std::string_view bytes, std::intptr_t handle) = 0;
  // Waits until it writes something, at most until `deadline`, and appends
  // what it wrote to `received`.
  virtual HelperRead Read(std::string& received, std::chrono::steady_clock::time_point deadline) = 0;
};

class HelperStarter {
 public:
  virtual ~HelperStarter() = default;
  // The helper, running within `limits`; null when it cannot be started.
  virtual std::unique_ptr<HelperProcess> Start(const HelperLimits& limits) = 0;
};

}  // namespace quorvell
