#!/usr/bin/env bash
# Builds the ARM packages (arm64 and armhf) with Debian's cross compilers and
# the ARM libraries installed beside the machine's own (multiarch), and runs
# the whole test suite against each architecture's own binaries under
# qemu-user, in a binfmt_misc instance of its own (scripts/with-qemu.sh).
# Installs the Debian packages it needs first (scripts/install-packages.sh arm).
#
#   scripts/test-arm.sh [arm64|armhf ...]     (both when none is named)
#
# Each architecture builds in build-ARCH/ and leaves its package there,
# build-ARCH/quorvell_<version>-1_ARCH.deb. The machine's own build in
# build/ (configured and built when missing) is what the emulated runs are
# compared with, and its package what theirs must hold the same as.
set -euo pipefail
cd "$(dirname "$0")/.."

arches=("$@")
((${#arches[@]})) || arches=(arm64 armhf)

emulator_of() {
  case $1 in
    arm64) echo qemu-aarch64 ;;
    armhf) echo qemu-arm ;;
    *) echo "$0: no such architecture: $1 (arm64 or armhf)" >&2; return 2 ;;
  esac
}
for arch in "${arches[@]}"; do emulator_of "$arch" >/dev/null || exit 2; done

# What the builds and their tests need (the packages of both
# architectures, whichever are named), dpkg's multiarch set up for them.
scripts/install-packages.sh arm
jobs=$(nproc)
source_dir=$PWD
version=$(sed -n 's/^project(quorvell VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)

# The machine's own build, installed, and its package.
native_arch=$(dpkg --print-architecture)
native_build=${QUORVELL_NATIVE_BUILD:-build}
if [[ ! -f $native_build/CMakeCache.txt ]]; then
  cmake -S . -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native_build" -j "$jobs"
native_work=$native_build/arm-comparison
rm -rf "$native_work"
cmake --install "$native_build" --prefix "$source_dir/$native_work/prefix" >/dev/null
cpack -G DEB --config "$native_build/CPackConfig.cmake" -B "$native_work/package" >/dev/null
native_deb=$native_work/package/quorvell_$version-1_$native_arch.deb

# What a package holds, one line a file: its path and mode, and for all but
# the programs (built for each architecture: those in bin and the archive
# reader in libexec) a digest of its bytes.
contents_of() {
  local deb=$1 root
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  (cd "$root" && find . -printf '%p %M\n' | sort)
  (cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/libexec/quorvell/*' -print0 |
     sort -z | xargs -0 sha256sum)
  rm -rf "$root"
}

# Each test the run skipped, and why: the lines a GoogleTest skip gave
# (after "Skipped"), or all that a skipped shell test printed.
list_skips() {
  local build=$1 name
  local skipped=()
  mapfile -t skipped < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$build/ctest-output.txt")
  echo "== $(basename "$build"): ${#skipped[@]} tests skipped"
  for name in "${skipped[@]}"; do
    echo "  $name:"
    awk -v name="$name" '
      $0 ~ /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); current = $0; next }
      current == name && /^Output:$/ { getline; inside = 1; n = 0; next }
      inside && /^<end of output>$/ { inside = 0
        for (i = 1; i <= n; i++) if (lines[i] ~ /: Skipped$/) from = i
        if (from) { for (i = from + 1; i <= n && lines[i] !~ /^\[  SKIPPED \]/; i++) print "    " lines[i] }
        else for (i = 1; i <= n; i++) print "    " lines[i]
        exit }
      inside { lines[++n] = $0 }' "$build/Testing/Temporary/LastTest.log"
  done
}

for arch in "${arches[@]}"; do
  started=$SECONDS
  echo "== $arch: cross build, package, and tests under $(emulator_of "$arch")"
  build=build-$arch
  settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_TOOLCHAIN_FILE=$source_dir/cmake/toolchains/$arch.cmake")
  if [[ $arch == armhf ]]; then
    # GoogleTest with this build's own flags (64-bit off_t and time_t).
    googletest=$source_dir/$build/googletest-prefix
    if [[ ! -f $googletest/lib/cmake/GTest/GTestConfig.cmake ]]; then
      cmake -S /usr/src/googletest -B "$build/googletest" -G Ninja "${settings[@]}" \
            "-DCMAKE_INSTALL_PREFIX=$googletest" >/dev/null
      cmake --build "$build/googletest" -j "$jobs" >/dev/null
      cmake --install "$build/googletest" >/dev/null
    fi
    settings+=("-DCMAKE_PREFIX_PATH=$googletest")
  fi
  cmake -S . -B "$build" -G Ninja "${settings[@]}"
  cmake --build "$build" -j "$jobs"

  deb=$build/quorvell_$version-1_$arch.deb
  rm -f "$deb"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build" >/dev/null
  dpkg-deb -I "$deb" | grep -E '^ (Package|Version|Architecture|Depends):'
  [[ $(dpkg-deb -f "$deb" Architecture) == "$arch" ]] ||
    { echo "FAIL: $deb is for $(dpkg-deb -f "$deb" Architecture)" >&2; exit 1; }
  if ! cmp -s <(contents_of "$native_deb") <(contents_of "$deb"); then
    diff <(contents_of "$native_deb") <(contents_of "$deb") >&2 || true
    echo "FAIL: the $arch package does not hold what the $native_arch package holds" >&2
    exit 1
  fi

  status=0
  QUORVELL_TEST_EMULATOR=$(emulator_of "$arch") \
  QUORVELL_NATIVE_PREFIX=$source_dir/$native_work/prefix \
    scripts/with-qemu.sh "$arch" ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 |
    tee "$build/ctest-output.txt" || status=$?
  list_skips "$build"
  ((status == 0)) || { echo "FAIL: $arch: tests failed" >&2; exit 1; }
  echo "== $arch: passed in $((SECONDS - started)) s"
done
