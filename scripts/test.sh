#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build (ASan and
# UBSan), and each fuzz target for a bounded time. Installs missing Debian
# packages first.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev libarchive-dev zip tmux util-linux clang-14 libclang-rt-14-dev
          groff-base mandoc dpkg-dev lintian systemd logrotate time)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing missing Debian packages: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Not root: run 'sudo apt-get install -y ${missing[*]}' first." >&2
    exit 1
  fi
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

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
