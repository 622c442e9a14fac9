#include "platform/posix/files/look_up_threads.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace quorvell {
namespace {

TEST(LookUpThreads, EveryIndexOnceWhateverTheCountAndThreads) {
  LookUpThreads threads;
  struct Case {
    std::size_t count, threads;
  } cases[] = {{0, 4}, {1, 8}, {15, 2}, {16, 2}, {17, 3}, {1000, 8}, {1000, 1}, {300, 4},
               {5, 8}, {4096, 8}};
  // Later jobs reuse the threads of earlier ones, fewer or more of them.
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> calls(c.count);
    threads.ForEach(c.count, c.threads, [&](std::size_t i) { calls[i].fetch_add(1); });
    for (std::size_t i = 0; i < c.count; ++i)
      ASSERT_EQ(calls[i].load(), 1) << "index " << i << " of " << c.count << " on "
                                    << c.threads << " threads";
  }
}

TEST(LookUpThreads, HelpersShareTheWorkAndTakeNoSignals) {
  LookUpThreads threads;
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::set<std::thread::id> helpers;
  bool helper_takes_signals = false;
  // Calls slow enough that the caller alone cannot take them all.
  threads.ForEach(400, 4, [&](std::size_t) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (std::this_thread::get_id() == caller) return;
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    std::lock_guard lock(mutex);
    helpers.insert(std::this_thread::get_id());
    if (sigismember(&mask, SIGTERM) != 1) helper_takes_signals = true;
  });
  EXPECT_FALSE(helpers.empty());
  EXPECT_LE(helpers.size(), 3u);
  EXPECT_FALSE(helper_takes_signals);
  // The caller's own mask is as it was.
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGTERM), 0);
}

}  // namespace
}  // namespace quorvell
