# The live screen of a batch run while an area is being listed: the progress
# line on row 4 and, on row 7, the message about the last missing area
# configuration file, each overwritten by the next. An interpreter of the
# test's own holds the run at each listing until the screen has been read.
set -u
source "$(dirname "$0")/terminal_session.sh"

DOSCMD="$QUORVELL_TEST_PREFIX/bin/doscmd"

# Area records: 164 bytes of settings, then the path and its NUL.
area_record() {
  printf 'A%.0s' $(seq 164)
  printf '%s\0' "$1"
}
mkdir -p "$WORK/bbs" "$WORK/c/ONE" "$WORK/c/FIVE"
area_record 'C:\ONE' >"$WORK/bbs/system1.bbs"
area_record 'C:\FIVE' >"$WORK/bbs/system5.bbs"
: >"$WORK/c/ONE/FILES.BBS"
: >"$WORK/c/FIVE/FILES.BBS"
echo one >"$WORK/c/ONE/FIRST.ZIP"
echo five >"$WORK/c/FIVE/FIFTH.ZIP"

# Start N of the interpreter waits for release.N, then lists as doscmd does.
cat >"$WORK/comspec" <<EOF
#!/bin/sh
n=\$(( \$(cat '$WORK/starts' 2>/dev/null || echo 0) + 1 ))
echo \$n >'$WORK/starts'
: >'$WORK/started.'\$n
i=0
while [ ! -e '$WORK/release.'\$n ] && [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i + 1)); done
exec '$DOSCMD' "\$@"
EOF
chmod +x "$WORK/comspec"

start_pane "cd '$WORK/bbs' && COMSPEC='$WORK/comspec' QUORVELL_DRIVE_C='$WORK/c' '$QUORV' /B; \
echo \$? >'$WORK/status.tmp'; mv '$WORK/status.tmp' '$WORK/status'; exec sleep 600"

rows_are() {
  [[ "$(pane_row 4)" == "$1" && "$(pane_row 7)" == "$2" ]]
}

wait_for_file "$WORK/started.1" || fail "the first area was never listed"
wait_until rows_are "Working on File Area #1.  Please wait..." \
  "Hmmm... I can't find the SYSTEM.BBS file!!!" ||
  fail "no progress line for area 1 and message for area 0"
touch "$WORK/release.1"

wait_for_file "$WORK/started.2" || fail "the second area was never listed"
wait_until rows_are "Working on File Area #5.  Please wait..." \
  "Hmmm... I can't find the SYSTEM4.BBS file!!!" ||
  fail "no progress line for area 5 and message for area 4"
touch "$WORK/release.2"

wait_for_file "$WORK/status" || fail "the run did not end"
[[ "$(cat "$WORK/status")" == 0 ]] || fail "exit status $(cat "$WORK/status")"
wait_until rows_are "File Areas Searched:   2" "" || fail "no summary"
[[ "$(pane_row 5)" == "# of New Files Found:  2" ]] || fail "wrong count of new files"
[[ "$(tr -d '\r' <"$WORK/c/FIVE/FILES.BBS")" == "FIFTH.ZIP    No description given at upload" ]] ||
  fail "area 5 did not get its line"
echo "PASS"
