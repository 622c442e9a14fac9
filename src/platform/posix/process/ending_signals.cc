#include "platform/posix/process/ending_signals.h"

#include <atomic>
#include <cstddef>

#include "platform/posix/process/child_group.h"

namespace quorvell::ending_signals {

namespace {

// The signals with a name of their own whose default ends a process; the
// real-time ones (SIGRTMIN to SIGRTMAX) end it too. SIGKILL cannot be caught.
struct Named {
  int number;
  const char* name;
};
constexpr Named kNamed[] = {
    {SIGHUP, "SIGHUP"},       {SIGINT, "SIGINT"},       {SIGQUIT, "SIGQUIT"},
    {SIGILL, "SIGILL"},       {SIGTRAP, "SIGTRAP"},     {SIGABRT, "SIGABRT"},
    {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},       {SIGUSR1, "SIGUSR1"},
    {SIGSEGV, "SIGSEGV"},     {SIGUSR2, "SIGUSR2"},     {SIGPIPE, "SIGPIPE"},
    {SIGALRM, "SIGALRM"},     {SIGTERM, "SIGTERM"},     {SIGSTKFLT, "SIGSTKFLT"},
    {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"},     {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"},     {SIGIO, "SIGIO"},         {SIGPWR, "SIGPWR"},
    {SIGSYS, "SIGSYS"},
};

constexpr int kMaxHooks = 4;
std::atomic<Hook> hooks[kMaxHooks];
static_assert(std::atomic<Hook>::is_always_lock_free, "read from a signal handler");

// The names of the real-time signals, each made when first asked for, with
// nothing but stores of its bytes: the same bytes whoever makes it.
constexpr int kMaxRealTime = 64;
char real_time_names[kMaxRealTime][16];

const char* RealTimeName(int offset) {
  char* name = real_time_names[offset];
  const char kHead[] = "SIGRTMIN+";
  std::size_t length = sizeof kHead - 1;
  for (std::size_t i = 0; i < length; ++i) name[i] = kHead[i];
  if (offset >= 10) name[length++] = static_cast<char>('0' + offset / 10);
  name[length++] = static_cast<char>('0' + offset % 10);
  name[length] = '\0';
  return name;
}

bool IsRealTime(int signal_number) {
  return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
}

void EndRun(int signal_number) {
  // The interpreter cannot outlive the run.
  child_group::KillRemembered();
  for (auto& slot : hooks)
    if (Hook hook = slot.load(std::memory_order_acquire)) hook(signal_number);
  // The run ends as the signal would have ended it, so the parent sees it.
  signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
}

bool AtDefault(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
         current.sa_handler == SIG_DFL;
}

}  // namespace

sigset_t All() {
  sigset_t all;
  sigemptyset(&all);
  for (const Named& named : kNamed) sigaddset(&all, named.number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaddset(&all, number);
  return all;
}

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = EndRun;
  // One ending signal at a time; a background run writing or setting the
  // terminal's modes in the handler must not stop.
  action.sa_mask = All();
  sigaddset(&action.sa_mask, SIGTTOU);
  auto catch_it = [&](int number) {
    if (AtDefault(number)) sigaction(number, &action, nullptr);
  };
  for (const Named& named : kNamed) catch_it(named.number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) catch_it(number);
}

void AddHook(Hook hook) {
  for (auto& slot : hooks)
    if (slot.load(std::memory_order_acquire) == hook) return;
  for (auto& slot : hooks) {
    Hook empty = nullptr;
    if (slot.compare_exchange_strong(empty, hook, std::memory_order_acq_rel)) return;
  }
}

const char* Name(int signal_number) {
  for (const Named& named : kNamed)
    if (named.number == signal_number) return named.name;
  if (IsRealTime(signal_number) && signal_number - SIGRTMIN < kMaxRealTime)
    return RealTimeName(signal_number - SIGRTMIN);
  return "a signal";
}

}  // namespace quorvell::ending_signals
