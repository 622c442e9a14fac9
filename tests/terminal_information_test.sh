# The information row of a manual prompt: on the window's last row in a
# window of 80 x 25 or more, drawn beside the screen and never part of it, as
# a line above the typing in line mode, and not at all in a smaller window,
# where the note stays.
set -u
source "$(dirname "$0")/terminal_session.sh"

status_written() { [[ -s "$WORK/status" ]]; }
row_is() { [[ "$(pane_row "$1")" == "$2" ]]; }
prompt_for() { echo "Please Enter a File Description for C:\\AREA\\$1"; }
note="This screen needs a window of 80 x 25"
info() { echo "$1 of 2 new in area 0  9 bytes  1-05-94  Tab archive text  ^N skip  ^C stop"; }
fresh_board() {
  stop_pane
  rm -rf "$WORK"/*
  make_board ALPHA.TXT BETA.TXT
}
# The final screen text the run wrote to standard output (through tee).
final_text_is_plain() {
  ! grep -q "new in area" "$WORK/out" && grep -qF "# of New Files Found:  2" "$WORK/out"
}

# ---- Full screen: terminfo's own codes, with and without an alternate screen -
for term in xterm-256color vt100; do
  fresh_board
  PANE_TERM=$term start_pane "$(board_run_command /M "" "| tee '$WORK/out'")"
  wait_until row_is 4 "$(prompt_for ALPHA.TXT)" || fail "$term: no prompt"
  wait_until row_is 24 "$(info 1)" || fail "$term: no information row on row 24"
  # Every other row is the screen's own, as before.
  row_is 5 "(Descriptions longer than 48 characters will be truncated)" || fail "$term: the note row changed"
  for row in 2 3 6 7 8 23; do row_is $row "" || fail "$term: row $row is not blank"; done
  [[ "$(pane_format '#{cursor_x},#{cursor_y},#{cursor_flag}')" == "0,7,1" ]] ||
    fail "$term: the cursor is not where the operator types"
  type_line "one"
  wait_until row_is 4 "$(prompt_for BETA.TXT)" || fail "$term: no second prompt"
  wait_until row_is 24 "$(info 2)" || fail "$term: the second prompt's information row"
  type_line "two"
  wait_until status_written || fail "$term: the run did not end"
  wait_for_text "# of New Files Found:  2" || fail "$term: no summary"
  ! pane_has "new in area" || fail "$term: the information row stayed after the run"
  final_text_is_plain || fail "$term: the final screen text holds $(cat "$WORK/out")"
done

# ---- A window taller than 25 rows: its last row --------------------------------
fresh_board
PANE_TERM=xterm-256color start_pane "$(board_run_command /M)"
wait_until row_is 24 "$(info 1)" || fail "resize: no information row"
tmux_cmd resize-window -t main -x 100 -y 30
tall() { row_is 29 "$(info 1)" && row_is 24 "" && row_is 4 "$(prompt_for ALPHA.TXT)"; }
wait_until tall || fail "resize: the information row is not on the taller window's last row"
tmux_cmd resize-window -t main -x 60 -y 20
small() { row_is 19 "$note" && ! pane_has "new in area"; }
wait_until small || fail "resize: a small window shows the information row or no note"
tmux_cmd resize-window -t main -x 80 -y 25
back() { row_is 24 "$(info 1)" && ! pane_has "$note"; }
wait_until back || fail "resize: the information row did not come back"

# ---- A window of 60 columns from the start: the note, no row ------------------
fresh_board
PANE_COLUMNS=60 start_pane "$(board_run_command /M)"
wait_for_description_prompt
narrow() { row_is 24 "$note" && row_is 4 "$(prompt_for ALPHA.TXT | cut -c1-60)"; }
wait_until narrow || fail "60 columns: no note on the last row"
! pane_has "new in area" || fail "60 columns: an information row"
type_line "one"
type_line "two"
wait_until status_written || fail "60 columns: the run did not end"
[[ "$(cat "$WORK/c/AREA/FILES.BBS")" == $'ALPHA.TXT    one\r\nBETA.TXT     two\r' ]] ||
  fail "60 columns: FILES.BBS holds $(od -c "$WORK/c/AREA/FILES.BBS")"

# ---- Line mode: a line above the typing -----------------------------------------
fresh_board
PANE_TERM=dumb start_pane "$(board_run_command /M "" "| tee '$WORK/out'")"
all_lines() { tmux_cmd capture-pane -p -S - -t main; }
line_above_typing() {
  local lines
  mapfile -t lines < <(all_lines | grep -v '^$')
  local i
  for ((i = 0; i + 1 < ${#lines[@]}; i++)); do
    [[ "${lines[i]}" == "$1" && "${lines[i + 1]}" == "$2" ]] && return 0
  done
  return 1
}
wait_for_text "$(prompt_for ALPHA.TXT)" || fail "lines: no prompt"
wait_until pane_raw || fail "lines: no line is read"
keys -l "one"
wait_until line_above_typing "$(info 1)" "one" || fail "lines: the information is not the line above the typing"
keys Enter
wait_for_text "$(prompt_for BETA.TXT)" || fail "lines: no second prompt"
keys -l "two"
wait_until line_above_typing "$(info 2)" "two" || fail "lines: no information above the second typing"
keys Enter
wait_until status_written || fail "lines: the run did not end"
final_text_is_plain || fail "lines: the final screen text holds $(cat "$WORK/out")"
echo "ok"
