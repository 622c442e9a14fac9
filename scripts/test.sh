#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build (ASan and
# UBSan), and each fuzz target for a bounded time. Installs missing Debian
# packages first (scripts/install-packages.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh test

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

echo "== Normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVELL_SANITIZE=ON
# The ARM packages (arm64, armhf), tested on their own binaries under
# qemu-user. QUORVELL_ARM=0 skips them on a developer's machine, loudly; in
# CI (CI set, or no terminal on standard input) it is ignored.
arm_skipped=0
if [[ ${QUORVELL_ARM:-1} == 0 && -z ${CI:-} && -t 0 ]]; then
  arm_skipped=1
  echo "== SKIPPED: the ARM packages (QUORVELL_ARM=0): arm64 and armhf neither built nor tested" >&2
else
  [[ ${QUORVELL_ARM:-1} == 0 ]] &&
    echo "== QUORVELL_ARM=0 IGNORED: in CI or without a terminal the ARM packages are always tested" >&2
  echo "== ARM packages (arm64, armhf): cross builds, tested under qemu-user"
  scripts/test-arm.sh
fi
if [[ -x scripts/fuzz.sh ]]; then
  echo "== Fuzzing"
  scripts/fuzz.sh "${QUORVELL_FUZZ_SECONDS:-20}"
fi
if ((arm_skipped)); then
  echo "All tests passed, but the ARM packages were SKIPPED (QUORVELL_ARM=0)." >&2
else
  echo "All tests passed."
fi
