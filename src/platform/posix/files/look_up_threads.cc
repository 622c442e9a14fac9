#include "platform/posix/files/look_up_threads.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

#include "platform/posix/signals_held.h"

namespace quorvell {

namespace {
// Indexes are handed out a few at a time, so that the lock is taken rarely.
constexpr std::size_t kBatch = 16;

}  // namespace

LookUpThreads& LookUpThreads::Shared() {
  static LookUpThreads threads;
  return threads;
}

LookUpThreads::~LookUpThreads() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  job_posted_.notify_all();
  for (auto& helper : helpers_) helper.join();
}

void LookUpThreads::Take() {
  std::unique_lock lock(mutex_);
  while (next_ < count_) {
    std::size_t first = next_;
    std::size_t end = std::min(count_, first + kBatch);
    next_ = end;
    lock.unlock();
    for (std::size_t i = first; i < end; ++i) (*work_)(i);
    lock.lock();
  }
}

void LookUpThreads::Serve(std::size_t helper) {
  std::size_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      job_posted_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      if (helper >= helpers_wanted_) continue;
    }
    Take();
    {
      std::lock_guard lock(mutex_);
      --helpers_busy_;
    }
    job_done_.notify_one();
  }
}

void LookUpThreads::ForEach(std::size_t count, std::size_t threads,
                            const std::function<void(std::size_t)>& work) {
  std::size_t wanted = threads > 1 ? threads - 1 : 0;
  if (helpers_.size() < wanted) {
    // The helpers take no signals: those are for the program's own thread.
    // Every signal held while the threads start, so that they inherit a
    // mask that takes none.
    SignalsHeld blocked;
    try {
      while (helpers_.size() < wanted)
        helpers_.emplace_back(&LookUpThreads::Serve, this, helpers_.size());
    } catch (const std::system_error&) {
      // Fewer threads do the same work.
    }
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    count_ = count;
    next_ = 0;
    helpers_wanted_ = std::min(wanted, helpers_.size());
    helpers_busy_ = helpers_wanted_;
    ++generation_;
  }
  if (helpers_wanted_ > 0) job_posted_.notify_all();
  Take();
  std::unique_lock lock(mutex_);
  job_done_.wait(lock, [&] { return helpers_busy_ == 0; });
  work_ = nullptr;
}

}  // namespace quorvell
