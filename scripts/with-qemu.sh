#!/usr/bin/env bash
# Runs a command in which the programs of another architecture (arm64,
# armhf) run as if native, through Debian's qemu-user-static. The emulator is
# registered in a binfmt_misc instance of the command's own (a user and mount
# namespace, Linux 6.7 or later), which ends with it: the machine's
# registrations are left as they were. QUORVELL_BINFMT=machine registers it
# for the whole machine instead, and leaves it registered.
#
#   scripts/with-qemu.sh arm64 ctest --test-dir build-arm64
set -euo pipefail

usage() { echo "usage: $0 arm64|armhf COMMAND [ARGUMENT...]" >&2; exit 2; }
(($# >= 2)) || usage
arch=$1
shift
case $arch in
  arm64) format=aarch64 ;;
  armhf) format=arm ;;
  *) usage ;;
esac
# The registration Debian's package ships for systemd-binfmt: the ELF header
# to match, the emulator, and its flags (F: the emulator is opened now, so it
# runs in any mount namespace; P: the program keeps its argv[0]).
registration=/usr/lib/binfmt.d/qemu-$format.conf
[[ -r $registration ]] || {
  echo "$0: no $registration: install qemu-user-static" >&2
  exit 1
}
[[ $(id -u) == 0 ]] || {
  echo "$0: needs root (to map every user into the namespace, and to register the emulator)" >&2
  exit 1
}

case ${QUORVELL_BINFMT:-private} in
  private) ;;
  machine)
    echo "$0: registering qemu-$format for the whole machine (QUORVELL_BINFMT=machine)" >&2
    binfmt=/proc/sys/fs/binfmt_misc
    [[ -e $binfmt/register ]] || mount -t binfmt_misc binfmt_misc "$binfmt"
    [[ -e $binfmt/qemu-$format ]] || cat "$registration" >"$binfmt/register"
    exec "$@"
    ;;
  *)
    echo "$0: QUORVELL_BINFMT must be private or machine, not '$QUORVELL_BINFMT'" >&2
    exit 2
    ;;
esac

# Every user and group is mapped to itself, so that root in the namespace
# owns the files it owns outside, and tests can still run a program as
# another user (setpriv) or mount a small tmpfs.
work=$(mktemp -d)
mkfifo "$work/ready" "$work/mapped"
mkdir "$work/binfmt_misc"
unshare --user --mount --propagation private --fork --kill-child -- bash -c '
  work=$1 registration=$2
  shift 2
  echo >"$work/ready"
  read -r _ <"$work/mapped"
  if ! mount -t binfmt_misc binfmt_misc "$work/binfmt_misc" 2>/dev/null; then
    echo "with-qemu.sh: this kernel has no binfmt_misc of its own for a user namespace" \
         "(Linux 6.7 or later has): set QUORVELL_BINFMT=machine to register qemu-user" \
         "for the whole machine" >&2
    exit 1
  fi
  cat "$registration" >"$work/binfmt_misc/register"
  exec "$@"
' with-qemu "$work" "$registration" "$@" <&0 &
namespace=$!
trap 'kill "$namespace" 2>/dev/null || true; rm -rf "$work"' EXIT
# Both ends are opened for reading and writing, which never waits: a
# namespace that could not be made is noticed, not waited for.
exec 3<>"$work/ready" 4<>"$work/mapped"
until read -r -t 1 _ <&3; do
  kill -0 "$namespace" 2>/dev/null || { wait "$namespace" || exit; exit 1; }
done
echo "0 0 4294967295" >"/proc/$namespace/uid_map"
echo "0 0 4294967295" >"/proc/$namespace/gid_map"
echo >&4  # kept open until the end, so that the line waits for its reader
status=0
wait "$namespace" || status=$?
exec 3>&- 4>&-
exit "$status"
