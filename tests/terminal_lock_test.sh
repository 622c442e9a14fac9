# A run kept off a locked board, on a real terminal: the screen stays as it
# was (no banner, nothing cleared), the one line on standard error shows,
# the status is 75, and the board is unchanged. A terminal without an
# alternate screen shows anything drawn, so the test uses one.
set -u
source "$(dirname "$0")/terminal_session.sh"
command -v flock >/dev/null || { echo "flock is not installed: skipped"; exit 77; }

make_board NEW.ZIP
# Held by this script itself, as another run would hold it, until it exits.
exec {lock_fd}<"$WORK/bbs"
flock -n "$lock_fd" || { echo "FAIL: the test could not lock the board" >&2; exit 1; }

PANE_TERM=linux start_shell
type_line "clear; echo marker-before-the-run; cd '$WORK/bbs'; export QUORVELL_DRIVE_C='$WORK/c'"
wait_for_text "marker-before-the-run" || fail "no marker"
for switch in /B /M; do
  type_line "'$QUORV' $switch; echo status-$switch=\$?"
  wait_for_text "status-$switch=75" || fail "$switch: the status is not 75"
  wait_for_prompt || fail "$switch: no prompt after the run"
  [[ "$(pane_row 0)" == "marker-before-the-run" ]] || fail "$switch: the screen was cleared"
  pane_has "QUORVELL.EXE" && fail "$switch: the banner was drawn"
  pane_has "another run holds the system folder $WORK/bbs" || fail "$switch: no line on standard error"
done
[[ ! -s "$WORK/c/AREA/FILES.BBS" ]] || fail "FILES.BBS changed"
[[ ! -e "$WORK/bbs/~~~~~~~~.~~~" ]] || fail "a listing was made"
echo "PASS"
