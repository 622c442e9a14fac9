// Signals held back for one scope: the thread's mask comes back whatever is
// thrown.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace quorvell {

class SignalsHeld {
 public:
  // Every signal.
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  explicit SignalsHeld(std::initializer_list<int> signal_numbers) {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : signal_numbers) sigaddset(&held, signal_number);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  explicit SignalsHeld(const sigset_t& held) { pthread_sigmask(SIG_BLOCK, &held, &before_); }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

  // The mask as it was before.
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_;
};

}  // namespace quorvell
