// Skipping the few tests whose measure a user-mode emulator changes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvell::testing {

// The emulator that runs the test binaries (qemu-user for another
// architecture's build), as the test command names it in
// QUORVELL_TEST_EMULATOR; null when they run natively.
inline const char* Emulator() {
  const char* emulator = std::getenv("QUORVELL_TEST_EMULATOR");
  return emulator != nullptr && *emulator != '\0' ? emulator : nullptr;
}

}  // namespace quorvell::testing

// Skips the test, saying why, when the binaries run under an emulator.
#define SKIP_UNDER_EMULATION(reason)                                        \
  if (const char* emulator = ::quorvell::testing::Emulator())               \
  GTEST_SKIP() << "skipped under " << emulator << ": " << reason

// For the tests of a program that cannot be started: under qemu-user the
// parent never learns it, since the emulator runs the vfork of posix_spawn
// as a plain fork (the child's memory is no longer the parent's).
#define SKIP_UNDER_EMULATION_FOR_SPAWN_ERRORS()                                                \
  SKIP_UNDER_EMULATION("qemu-user runs posix_spawn's vfork as a plain fork, so posix_spawn " \
                       "cannot report a program that fails to start (its child exits 127 "   \
                       "instead, where a board's own kernel reports the error)")
