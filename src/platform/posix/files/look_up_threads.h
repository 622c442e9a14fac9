// A few threads kept for the whole run, sharing the look-ups of each large
// folder: starting threads anew for every folder would cost what they save.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvell {

class LookUpThreads {
 public:
  // The threads of this process, started when first needed.
  static LookUpThreads& Shared();

  LookUpThreads() = default;
  LookUpThreads(const LookUpThreads&) = delete;
  LookUpThreads& operator=(const LookUpThreads&) = delete;
  ~LookUpThreads();

  // Calls work(i) once for every i below `count`, on up to `threads` threads
  // (the caller's among them), and returns when all calls have returned.
  // `work` must not throw.
  void ForEach(std::size_t count, std::size_t threads,
               const std::function<void(std::size_t)>& work);

 private:
  void Serve(std::size_t helper);
  void Take();

  std::mutex mutex_;
  std::condition_variable job_posted_;
  std::condition_variable job_done_;
  std::vector<std::thread> helpers_;
  bool stopping_ = false;
  // The job in hand: helpers below `helpers_wanted_` take part in it.
  std::size_t generation_ = 0;
  std::size_t helpers_wanted_ = 0;
  std::size_t helpers_busy_ = 0;
  const std::function<void(std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

}  // namespace quorvell
