#!/bin/bash
# A run log on a full disk (a small tmpfs, in a private mount namespace): the
# run's first line is torn where the disk filled, the run says so once and
# goes on; the next run, with room again, starts its first line on a line of
# its own instead of gluing it onto the torn one.
set -u

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

[[ $(id -u) == 0 ]] || skip "a private mount namespace needs root"
command -v unshare >/dev/null || skip "unshare is not installed"
prefix=${QUORVELL_TEST_PREFIX:?run through ctest}
program=$prefix/bin/quorv200
[[ -x $program ]] || skip "no installed quorv200 under the test prefix"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-full-log-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A board: area 1 in C:\AREA with one new file.
mkdir -p "$work/bbs" "$work/c/AREA" "$work/logs"
{
  printf '%164s' '' | tr ' ' 'S'
  printf 'C:\\AREA'
  head -c 40 /dev/zero
} >"$work/bbs/system1.bbs"
: >"$work/c/AREA/NEW.ZIP"
: >"$work/c/AREA/FILES.BBS"

unshare --mount --propagation private bash -s "$work" "$program" <<'INNER' || exit $?
set -u
work=$1 program=$2
fail() { echo "FAILED: $*"; exit 1; }
log=$work/logs/quorvell.log
mount -t tmpfs -o size=64k tmpfs "$work/logs" || { echo "SKIPPED: cannot mount a tmpfs"; exit 77; }
# The log's last page has 30 bytes to spare; the filler takes every other one.
{ printf 'an older line%*s\n' $((2 * 4096 - 30 - 14)) ''; } >"$log"
dd if=/dev/zero of="$work/logs/filler" bs=4096 status=none 2>/dev/null
[[ $(stat -c %s "$log") == $((2 * 4096 - 30)) ]] || fail "the log was not prepared"

run() {
  (cd "$work/bbs" && env -i PATH=/usr/bin:/bin QUORVELL_DRIVE_C="$work/c" QUORVELL_LOG="$log" \
    "$program" /B >/dev/null 2>"$work/errors")
}
run
status=$?
[[ $status == 0 ]] || fail "the run on a full disk ended with status $status: $(cat "$work/errors")"
grep -q "the run log $log cannot be written (the line was cut short); the run goes on without it" \
  "$work/errors" || fail "the full disk was not said: $(cat "$work/errors")"
(( $(stat -c %s "$log") == 2 * 4096 )) || fail "the first line was not torn where the disk filled"

rm "$work/logs/filler"
run || fail "the run with room ended with status $?: $(cat "$work/errors")"
[[ -s $work/errors ]] && fail "the run with room said: $(cat "$work/errors")"

stamp='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2} quorv200\[[0-9]+\]: '
mapfile -t lines <"$log"
[[ ${lines[0]} == "an older line"* ]] || fail "the older line changed"
[[ ${#lines[1]} == 30 ]] || fail "the torn line is not the 30 bytes that fitted: '${lines[1]}'"
[[ ${lines[2]} =~ ${stamp}start:\ batch\ mode ]] || fail "the next run's first line is not a line of its own: '${lines[2]}'"
for line in "${lines[@]:2}"; do
  [[ $line =~ $stamp ]] || fail "not a whole log line: '$line'"
done
[[ ${lines[-1]} =~ ${stamp}end:\ 1\ areas\ searched ]] || fail "the last line is no end line: '${lines[-1]}'"
echo "PASS: a torn line, then the next run's lines each on a line of its own"
INNER
