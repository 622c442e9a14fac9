/*
 * Ignores SIGPIPE and SIGXFSZ and records in ignored_here those it changed itself, so that started
 * programs get back just these. IgnoreFileSizeSignal leaves that record alone.
 */
#include "platform/posix/process/write_signals.h"

#include <array>

namespace quorvell {

namespace {

constexpr std::array<int, 2> kWriteSignals = {SIGPIPE, SIGXFSZ};
sigset_t ignored_here;
bool recorded = false;

}  // namespace

void IgnoreWriteSignals() {
  // A second pass would find the signals ignored by the first and leave the record empty.
  if (recorded) return;
  recorded = true;
  sigemptyset(&ignored_here);
  for (int signal_number : kWriteSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    // Already ignored by whoever started us: children keep ignoring it too.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(signal_number, &ignore, nullptr) == 0) sigaddset(&ignored_here, signal_number);
  }
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

sigset_t SignalsToResetForChildren() {
  sigset_t reset;
  sigemptyset(&reset);
  if (recorded) reset = ignored_here;
  return reset;
}

}  // namespace quorvell
