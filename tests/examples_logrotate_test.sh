# The logrotate example, on a copy whose log lies in a scratch folder:
# logrotate takes it, rotates the run log, and the next run starts a new log
# without any signal, the rotated one whole. The shipped file itself passes
# logrotate -d on a machine where no board user exists, and, in a private
# mount namespace with a tmpfs over /var/log, it rotates a log folder that
# the board's user owns, and is refused one a group may write, as it says.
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

# The shipped file as it is.
shipped=$source_dir/examples/quorvell.logrotate
said=$("$logrotate" -d -s "$work/state-shipped" "$shipped" 2>&1)
grep -q '^error:' <<<"$said" && fail "logrotate -d on the shipped file: $(grep '^error:' <<<"$said")"

if [[ $(id -u) != 0 ]] || ! command -v unshare >/dev/null; then
  echo "logrotate in a private /var/log skipped: needs root and unshare"
  exit 0
fi
board_user=$(id -un nobody 2>/dev/null) && board_group=$(id -gn nobody) ||
  { echo "logrotate in a private /var/log skipped: no user nobody"; exit 0; }
# In the namespace: the log folder as the crontab's install line or
# LogsDirectory= makes it, then the same folder writable by its group.
said=$(unshare --mount --propagation private bash -c '
  set -e
  mount -t tmpfs tmpfs /var/log
  install -d -o "$1" -g "$2" -m 0755 /var/log/quorvell
  echo "a run" >/var/log/quorvell/quorvell.log
  chown "$1:$2" /var/log/quorvell/quorvell.log
  echo "== owner only"
  "$3" -d -f -s "$4/state-owned" "$5" 2>&1
  chmod 0775 /var/log/quorvell
  echo "== group"
  "$3" -d -f -s "$4/state-group" "$5" 2>&1 || true
' unshare "$board_user" "$board_group" "$logrotate" "$work" "$shipped") || fail "the private /var/log could not be made: $said"
owned=$(sed -n '/^== owner only$/,/^== group$/p' <<<"$said")
group=$(sed -n '/^== group$/,$p' <<<"$said")
grep -q "^rotating log /var/log/quorvell/quorvell.log" <<<"$owned" && ! grep -q "^error:" <<<"$owned" ||
  fail "logrotate -d does not rotate the log in a folder its owner alone may write: $owned"
grep -q "insecure permissions" <<<"$group" ||
  fail "logrotate -d rotates in a folder a group may write, though the file says it asks for su: $group"
exit 0
