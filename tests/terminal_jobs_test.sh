# The screen under what a terminal does to a run besides typing: a resize at
# a prompt, keys arriving together, job control (a stop at a prompt, a batch
# run in the background) and standard output redirected in manual mode.
set -u
source "$(dirname "$0")/terminal_session.sh"

status_written() { [[ -s "$WORK/status" ]]; }
row_is() { [[ "$(pane_row "$1")" == "$2" ]]; }
prompt_for() { echo "Please Enter a File Description for C:\\AREA\\$1"; }
note="This screen needs a window of 80 x 25"
title_starts() { [[ "$(pane_row 0)" == "$1"* ]]; }
no_note() { ! pane_has "$note"; }
pane_modes() { stty -a -F "$(pane_format '#{pane_tty}')"; }
files_bbs_is() {
  [[ "$(cat "$WORK/c/AREA/FILES.BBS")" == "$1" ]] ||
    fail "FILES.BBS holds $(od -c "$WORK/c/AREA/FILES.BBS")"
}
fresh_board() {
  stop_pane
  rm -rf "$WORK"/*
  make_board "$@"
}
# $WORK/comspec: an interpreter that marks $WORK/started and holds the run at
# the first listing until $WORK/release appears (a minute at the most).
holding_comspec() {
  cat >"$WORK/comspec" <<EOS
#!/bin/sh
: >'$WORK/started'
i=0
while [ ! -e '$WORK/release' ] && [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i + 1)); done
exec '$QUORVELL_TEST_PREFIX/bin/doscmd' "\$@"
EOS
  chmod +x "$WORK/comspec"
}

# ---- A resize at a prompt redraws at once, without a key --------------------
fresh_board ALPHA.TXT BETA.TXT
start_pane "$(board_run_command /M)"
wait_for_description_prompt
wait_until row_is 4 "$(prompt_for ALPHA.TXT)" || fail "no prompt for ALPHA.TXT"
title="$(pane_row 0)"
tmux_cmd resize-window -t main -x 60 -y 20
small_shown() { title_starts "${title:0:60}" && row_is 19 "$note" && row_is 4 "$(prompt_for ALPHA.TXT | cut -c1-60)"; }
wait_until small_shown || fail "a small window does not show the top-left part and the note"
tmux_cmd resize-window -t main -x 100 -y 30
big_shown() { row_is 4 "$(prompt_for ALPHA.TXT)" && row_is 0 "$title" && no_note; }
wait_until big_shown || fail "the window grown back does not show the whole prompt"

# ---- Esc and a letter together; Ctrl-J ends nothing -------------------------
keys -l "abc"
wait_until row_is 7 "abc" || fail "abc not echoed"
keys Escape x
wait_until row_is 7 "x" || fail "Esc then x did not leave x alone"
keys C-j
keys -l "y"
wait_until row_is 7 "xy" || fail "Ctrl-J ended the line or showed"
keys Enter
wait_until row_is 4 "$(prompt_for BETA.TXT)" || fail "no prompt for BETA.TXT"
type_line "second"
wait_until status_written || fail "the run did not end"
files_bbs_is $'ALPHA.TXT    xy\r\nBETA.TXT     second\r'
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "terminal modes differ after the run"

# ---- SIGTSTP at a prompt, then fg: our modes and screen come back -----------
fresh_board ALPHA.TXT BETA.TXT
start_shell
type_line "cd '$WORK/bbs'; QUORVELL_DRIVE_C='$WORK/c' sh -c 'echo \$\$ > ../pid; exec \"\$0\" /M' '$QUORV'"
wait_until row_is 4 "$(prompt_for ALPHA.TXT)" || fail "job control: no prompt for ALPHA.TXT"
keys -l "before stop"
wait_until row_is 7 "before stop" || fail "job control: typing not echoed"
kill -s TSTP "$(cat "$WORK/pid")"
wait_for_text "Stopped" || fail "SIGTSTP did not stop the run"
wait_for_prompt || fail "no shell prompt after the stop"
[[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "the stop left the alternate screen on"
type_line "fg"
back() {
  row_is 4 "$(prompt_for ALPHA.TXT)" && row_is 7 "before stop" &&
    [[ "$(pane_format '#{alternate_on},#{cursor_x},#{cursor_y}')" == "1,11,7" ]]
}
wait_until back || fail "fg did not bring the prompt and the typed text back"
wait_until pane_raw || fail "fg did not bring the raw modes back"
pane_modes | grep -qE '(^| )-echo( |$)' || fail "after fg, the typing would be echoed twice"
pane_modes | grep -qE '(^| )isig( |$)' || fail "after fg, the interrupt key would not end the run"
keys -l " and after"
wait_until row_is 7 "before stop and after" || fail "typing after fg went wrong"
keys Enter
wait_until row_is 4 "$(prompt_for BETA.TXT)" || fail "job control: no prompt for BETA.TXT"
type_line "second"
wait_for_text "# of New Files Found:  2" || fail "job control: the run did not end well"
files_bbs_is $'ALPHA.TXT    before stop and after\r\nBETA.TXT     second\r'

# ---- Ctrl-Z during the sweep, then fg: the screen is back at once ----------
fresh_board ALPHA.TXT
holding_comspec
start_shell
type_line "cd '$WORK/bbs'; COMSPEC='$WORK/comspec' QUORVELL_DRIVE_C='$WORK/c' '$QUORV' /B"
progress="Working on File Area #0.  Please wait..."
wait_for_file "$WORK/started" || fail "sweep: the area was never listed"
wait_until row_is 4 "$progress" || fail "sweep: no progress line"
keys C-z
wait_for_text "Stopped" || fail "Ctrl-Z did not stop the sweep"
wait_for_prompt || fail "sweep: no shell prompt after the stop"
[[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "sweep: the stop left the alternate screen on"
type_line "fg"
sweep_back() { row_is 4 "$progress" && [[ "$(pane_format '#{alternate_on},#{cursor_flag}')" == "1,0" ]]; }
wait_until sweep_back || fail "fg did not bring the sweep's screen back while the area is listed"
touch "$WORK/release"
wait_for_text "# of New Files Found:  1" || fail "sweep: the run did not end after fg"
files_bbs_is $'ALPHA.TXT    No description given at upload\r'

# ---- A resize while the interpreter holds the sweep redraws at once ---------
fresh_board ALPHA.TXT
holding_comspec
start_pane "$(board_run_command /B "export COMSPEC='$WORK/comspec';")"
wait_for_file "$WORK/started" || fail "held sweep: the area was never listed"
wait_until row_is 4 "$progress" || fail "held sweep: no progress line"
tmux_cmd resize-window -t main -x 60 -y 20 || fail "tmux did not resize the window"
held_small() { row_is 19 "$note" && row_is 4 "$progress"; }
wait_until held_small || fail "a resize while the area is listed was not drawn before the listing ended"
tmux_cmd resize-window -t main -x 100 -y 30 || fail "tmux did not resize the window"
held_big() { row_is 4 "$progress" && no_note; }
wait_until held_big || fail "the window grown back while the area is listed was not drawn"
# Resizes one right after the other: the last size is drawn, whichever of
# them the signals came with (only the program draws or clears the note).
note_only_on() { row_is 4 "$progress" && [[ "$(pane_text | grep -nxF "$note" | cut -d: -f1)" == "$1" ]]; }
tmux_cmd resize-window -t main -x 60 -y 20 && tmux_cmd resize-window -t main -x 70 -y 24 ||
  fail "tmux did not resize the window"
wait_until note_only_on 24 || fail "of two resizes in a row while the area is listed, the last was not drawn"
tmux_cmd resize-window -t main -x 100 -y 30 && tmux_cmd resize-window -t main -x 60 -y 20 &&
  tmux_cmd resize-window -t main -x 80 -y 25 || fail "tmux did not resize the window"
wait_until note_only_on "" || fail "of three resizes in a row while the area is listed, the last was not drawn"
[[ ! -e "$WORK/status" ]] || fail "held sweep: the run ended before the listing was released"
touch "$WORK/release"
wait_until status_written || fail "held sweep: the run did not end"
files_bbs_is $'ALPHA.TXT    No description given at upload\r'
tmux_cmd resize-window -t main -x 80 -y 25

# ---- A batch run in the background finishes, even under stty tostop ---------
fresh_board ALPHA.TXT
start_shell
type_line "stty tostop; cd '$WORK/bbs'; QUORVELL_DRIVE_C='$WORK/c' '$QUORV' /B & wait \$!; echo bg-status=\$?; stty -tostop"
wait_for_text "bg-status=0" || fail "the batch run in the background did not finish"
! pane_has "Stopped" || fail "the batch run in the background was stopped"
pane_has "# of New Files Found:  1" || fail "no final screen text from the background run"
files_bbs_is $'ALPHA.TXT    No description given at upload\r'

# ---- Line mode holds findings for the end, as the full screen does --------
stop_pane
rm -rf "$WORK"/*
mkdir "$WORK/empty"
PANE_TERM=dumb start_pane "cd '$WORK/empty' && '$QUORV' /B; echo run-status=\$?; exec sleep 600"
wait_for_text "run-status=0" || fail "lines: the run in an empty folder did not end"
line_of() { tmux_cmd capture-pane -p -S - -t main | grep -nF -- "$1" | head -n 1 | cut -d: -f1; }
summary_at="$(line_of "# of New Files Found:  0")"
finding_at="$(line_of "quorv200: no area configuration file")"
[[ -n "$summary_at" && -n "$finding_at" ]] && ((finding_at > summary_at)) ||
  fail "lines: the finding (line ${finding_at:-none}) does not follow the summary (line ${summary_at:-none})"

# ---- Manual mode through a pipe: drawn on the terminal, the text to the pipe -
fresh_board ALPHA.TXT
start_pane "$(board_run_command /M "" "| tee '$WORK/out'")"
wait_until row_is 4 "$(prompt_for ALPHA.TXT)" || fail "piped: no prompt on the terminal"
keys -l "piped"
wait_until row_is 7 "piped" || fail "piped: typing not echoed"
keys Enter
wait_until status_written || fail "piped: the run did not end"
files_bbs_is $'ALPHA.TXT    piped\r'
mapfile -t out <"$WORK/out"
[[ ${#out[@]} == 8 && "${out[0]}" == "$title" && "${out[4]}" == "File Areas Searched:   1" &&
   "${out[5]}" == "# of New Files Found:  1" ]] || fail "piped: standard output holds $(od -c "$WORK/out" | head)"
! grep -q $'\e' "$WORK/out" || fail "piped: control codes on standard output"
echo "ok"
