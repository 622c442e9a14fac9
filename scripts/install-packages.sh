#!/usr/bin/env bash
# Installs the Debian packages that are missing for the build or for the
# whole test suite: `build` is what building and installing the programs
# needs, `test` adds what the tests, the fuzzers and the Debian package need,
# `arm` adds what the arm64 and armhf packages' builds and their tests under
# qemu-user need (scripts/test-arm.sh).
# It runs apt-get update and then apt-get install for the missing ones only,
# which needs root; with nothing missing it changes nothing and needs no root.
# A package of another architecture (NAME:ARCH) first has dpkg take that
# architecture on (dpkg --add-architecture; multiarch).
#
#   scripts/install-packages.sh build|test|arm
#   scripts/install-packages.sh --list build|test|arm    (prints the list, one a line)
set -euo pipefail

build_packages=(cmake ninja-build g++ libncurses-dev libarchive-dev libinih-dev)
test_packages=("${build_packages[@]}" zip binutils libgtest-dev libgmock-dev libbenchmark-dev
               tmux util-linux procps clang-14 libclang-rt-14-dev groff-base mandoc dpkg-dev
               lintian systemd systemd-container logrotate time)
# Debian's cross compilers; the ARM libraries the builds link and
# dpkg-shlibdeps reads the packages' Depends from, beside the machine's own;
# GoogleTest's sources, built for armhf with its 64-bit time_t (Debian's
# armhf GoogleTest has a 32-bit one); and the emulator (without its
# recommends, as every package here: binfmt-support would register it for
# the whole machine).
arm_packages=("${test_packages[@]}" g++-aarch64-linux-gnu g++-arm-linux-gnueabihf
              libarchive-dev:arm64 libncurses-dev:arm64 libinih-dev:arm64 libstdc++6:arm64
              libgcc-s1:arm64 libgtest-dev:arm64 libgmock-dev:arm64
              libarchive-dev:armhf libncurses-dev:armhf libinih-dev:armhf libstdc++6:armhf
              libgcc-s1:armhf
              googletest qemu-user-static)

usage() {
  echo "usage: $0 [--list] build|test|arm" >&2
  exit 2
}
list_only=0
if [[ ${1:-} == --list ]]; then
  list_only=1
  shift
fi
(($# == 1)) || usage
case $1 in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${test_packages[@]}") ;;
  arm) packages=("${arm_packages[@]}") ;;
  *) usage ;;
esac
if ((list_only)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null; then
  echo "Not a Debian system: install the equivalents of these Debian packages" \
       "yourself: ${packages[*]}" >&2
  exit 0
fi

# Installed means dpkg calls it "ii": a package removed with its
# configuration files kept is still known to dpkg, but not installed.
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [[ $status == ii* ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

# The architectures the missing packages name that dpkg does not know yet.
new_architectures=()
for package in "${missing[@]}"; do
  [[ $package == *:* ]] || continue
  architecture=${package##*:}
  [[ $architecture == "$(dpkg --print-architecture)" ]] && continue
  dpkg --print-foreign-architectures | grep -qxF -- "$architecture" && continue
  [[ " ${new_architectures[*]} " == *" $architecture "* ]] || new_architectures+=("$architecture")
done
add_architectures=""
for architecture in "${new_architectures[@]}"; do
  add_architectures+="sudo dpkg --add-architecture $architecture && "
done

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Installing them needs root: run this as root, or first" \
       "'${add_architectures}sudo apt-get update && sudo apt-get install -y ${missing[*]}'." >&2
  exit 1
fi
for architecture in "${new_architectures[@]}"; do
  echo "Adding the architecture $architecture to dpkg (multiarch)"
  dpkg --add-architecture "$architecture"
done
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
