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
if [[ -x scripts/fuzz.sh ]]; then
  echo "== Fuzzing"
  scripts/fuzz.sh "${QUORVELL_FUZZ_SECONDS:-20}"
fi
echo "All tests passed."
