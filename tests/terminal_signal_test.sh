# A signal while quorv200 /M waits for a description: the run ends by that
# signal with the terminal exactly as it was before, nothing printed after it,
# and only whole lines in FILES.BBS. A signal ignored at the start stays
# ignored.
set -u
source "$(dirname "$0")/terminal_session.sh"

status_written() { [[ -s "$WORK/status" ]]; }

# Starts a manual run, types one description, and leaves a second one half
# typed; `prelude` runs in the shell that becomes quorv200.
run_until_second_prompt() {
  local prelude="${1:-}"
  stop_pane
  rm -rf "$WORK"/*
  make_board ALPHA.TXT BETA.TXT
  start_pane "$(board_run_command /M "$prelude")"
  wait_for_description_prompt
  wait_for_text 'C:\AREA\ALPHA.TXT' || fail "the first prompt is not for ALPHA.TXT"
  type_line "first description"
  wait_for_text 'C:\AREA\BETA.TXT' || fail "no prompt for BETA.TXT"
  keys -l "half typed"
  wait_for_text "half typed" || fail "the typed text is not echoed"
}

check_restored() {
  local name="$1"
  cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "$name: terminal modes differ after the run"
  has_mode "$WORK/stty.after" echo || fail "$name: echo off"
  has_mode "$WORK/stty.after" icanon || fail "$name: line mode off"
  [[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "$name: still on the alternate screen"
  [[ "$(pane_format '#{cursor_flag}')" == 1 ]] || fail "$name: cursor hidden"
  ! pane_has "QUORVELL.EXE" || fail "$name: screen text printed after the signal"
  [[ "$(cat "$WORK/c/AREA/FILES.BBS")" == $'ALPHA.TXT    first description\r' ]] ||
    fail "$name: FILES.BBS holds $(od -c "$WORK/c/AREA/FILES.BBS")"
}

for signal in TERM INT HUP; do
  run_until_second_prompt
  kill -s "$signal" "$(cat "$WORK/pid")"
  wait_until status_written || fail "SIG$signal did not end the run"
  expected=$((128 + $(kill -l "$signal")))
  [[ "$(cat "$WORK/status")" == "$expected" ]] ||
    fail "SIG$signal: status $(cat "$WORK/status"), not $expected"
  check_restored "SIG$signal"
done

# Output to a file: the screen drawn on the terminal all the same, the keys
# read raw from it and the beep heard there, and after the signal no final
# text in the log.
stop_pane
rm -rf "$WORK"/*
make_board ALPHA.TXT BETA.TXT
start_pane "$(board_run_command /M "" "> \"$WORK/log\"")"
wait_until pane_raw || fail "piped: no line is read"
wait_for_text 'C:\AREA\ALPHA.TXT' || fail "piped: the prompt is not drawn on the terminal"
wait_until bell_rang || fail "piped: no beep on the terminal"
type_line "first description"
first_line_written() { [[ -s "$WORK/c/AREA/FILES.BBS" ]]; }
wait_until first_line_written || fail "piped: the first description was not written"
keys -l "half typed"
wait_until pane_raw || fail "piped: the second line is not read"
kill -s TERM "$(cat "$WORK/pid")"
wait_until status_written || fail "piped: SIGTERM did not end the run"
[[ "$(cat "$WORK/status")" == 143 ]] || fail "piped: status $(cat "$WORK/status")"
[[ ! -s "$WORK/log" ]] || fail "piped: text written after the signal: $(cat "$WORK/log")"
check_restored "piped"

# Under nohup: SIGHUP was ignored when the run began and stays ignored.
run_until_second_prompt 'trap "" HUP;'
pid="$(cat "$WORK/pid")"
kill -s HUP "$pid"
keys -l " still here"
wait_for_text "half typed still here" || fail "the ignored SIGHUP ended the run"
kill -s TERM "$pid"
wait_until status_written || fail "SIGTERM did not end the run under nohup"
check_restored "nohup"
echo "ok"
