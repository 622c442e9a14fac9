#!/usr/bin/env bash
# Installs the Debian packages that are missing for the build or for the
# whole test suite: `build` is what building and installing the programs
# needs, `test` adds what the tests, the fuzzers and the Debian package need.
# It runs apt-get update and then apt-get install for the missing ones only,
# which needs root; with nothing missing it changes nothing and needs no root.
#
#   scripts/install-packages.sh build|test
#   scripts/install-packages.sh --list build|test    (prints the list, one a line)
set -euo pipefail

build_packages=(cmake ninja-build g++ libncurses-dev libarchive-dev)
test_packages=("${build_packages[@]}" zip libgtest-dev libgmock-dev libbenchmark-dev
               tmux util-linux procps clang-14 libclang-rt-14-dev groff-base mandoc dpkg-dev
               lintian systemd systemd-container logrotate time)

usage() {
  echo "usage: $0 [--list] build|test" >&2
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

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Installing them needs root: run this as root, or first" \
       "'sudo apt-get update && sudo apt-get install -y ${missing[*]}'." >&2
  exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
