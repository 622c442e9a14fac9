# The logrotate example, on a copy whose log lies in a scratch folder and
# whose su line names this user: logrotate takes it, rotates the run log, and
# the next run starts a new log without any signal, the rotated one whole.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
prefix=${QUORVELL_TEST_PREFIX:?}
logrotate=$(command -v logrotate || echo /usr/sbin/logrotate)
[[ -x $logrotate ]] || { echo "SKIP: logrotate is not installed (Debian package logrotate)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

log=$work/log/quorvell.log
mkdir -p "$work/log"
sed -e "s#^/var/log/quorvell/quorvell.log {#$log {#" \
    -e "s#^\tsu bbs bbs#\tsu $(id -un) $(id -gn)#" \
    "$source_dir/examples/quorvell.logrotate" >"$work/quorvell.logrotate"
grep -q "^$log {" "$work/quorvell.logrotate" || fail "the example does not rotate /var/log/quorvell/quorvell.log"

bash "$source_dir/scripts/make-sample-board.sh" "$work/board"
run() {
  (cd "$work/board/bbs" && env -u COMSPEC QUORVELL_DRIVE_C="$work/board/c" QUORVELL_LOG="$log" \
     "$prefix/bin/quorv200" /B </dev/null >/dev/null 2>"$work/errors.txt") ||
    fail "the run failed: $(cat "$work/errors.txt")"
}
run
first=$(cat "$log")
"$logrotate" -f -s "$work/state" "$work/quorvell.logrotate" 2>"$work/logrotate.txt" ||
  fail "logrotate refused the example: $(cat "$work/logrotate.txt")"
[[ -s $work/logrotate.txt ]] && fail "logrotate says: $(cat "$work/logrotate.txt")"
# delaycompress: the newest rotated log stays plain.
[[ $(cat "$log.1" 2>/dev/null) == "$first" ]] || fail "the rotated log is not the first run's log"
[[ -e $log ]] && fail "the log was not moved away"
run
grep -q ": start: batch mode (/B)" "$log" || fail "the next run did not start a new log"
grep -q ": end: 3 areas searched, 0 new files found, exit status 0" "$log" ||
  fail "the new log lacks the run's end: $(cat "$log")"
[[ $(cat "$log.1") == "$first" ]] || fail "the next run wrote into the rotated log"
exit 0
