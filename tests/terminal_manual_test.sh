# Manual mode on a real terminal: the prompt drawn live (code page 437 bytes
# as their glyphs), the cursor shown where the description is typed, the line
# editor's keys, the quit key and other control keys ignored, and the summary
# left behind.
set -u
source "$(dirname "$0")/terminal_session.sh"

status_written() { [[ -s "$WORK/status" ]]; }
cursor_at() { [[ "$(pane_format '#{cursor_x},#{cursor_y},#{cursor_flag}')" == "$1,$2,1" ]]; }
row_is() { [[ "$(pane_row "$1")" == "$2" ]]; }

# The area folder is named with the bytes 9A E1 (U-umlaut and sharp s in the
# PC character set), so the prompt shows them.
AREA_DIR=$'\x9a\xe1'
make_board ALPHA.TXT BETA.TXT GAMMA.TXT
start_pane "$(board_run_command /M)"
wait_for_description_prompt

prompt_for() { echo "Please Enter a File Description for C:\\Üß\\$1"; }
wait_until row_is 4 "$(prompt_for ALPHA.TXT)" || fail "no live prompt for ALPHA.TXT on row 4"
[[ "$(pane_row 0)" == "QUORVELL.EXE - "* ]] || fail "no title on row 0"
row_is 5 "(Descriptions longer than 48 characters will be truncated)" || fail "no note on row 5"
[[ "$(pane_format '#{alternate_on}')" == 1 ]] || fail "not drawn on the alternate screen"
wait_until cursor_at 0 7 || fail "the cursor is not shown at row 7, column 0"
wait_until bell_rang || fail "no beep with the prompt"

# Backspace takes back the x; the quit key (Ctrl-\\), Ctrl-D and Ctrl-A are
# only keys the editor ignores.
keys -l "Hello Worldx"
keys BSpace 'C-\' C-d C-a
wait_until row_is 7 "Hello World" || fail "typing or Backspace went wrong"
wait_until cursor_at 11 7 || fail "the cursor does not follow the typing"
keys Enter

# Esc clears the line; Left takes back a character; function and other
# extended keys do nothing.
wait_until row_is 4 "$(prompt_for BETA.TXT)" || fail "no prompt for BETA.TXT"
keys -l "abc"
wait_until row_is 7 "abc" || fail "abc not echoed"
keys Escape
# Only what follows a pause long enough for Esc to count on its own.
wait_until cursor_at 0 7 || fail "Esc did not clear the line"
row_is 7 "" || fail "Esc left text on row 7"
keys -l "xy"
keys Left
keys -l "z"
keys F1 F5 F12 Up Home
wait_until row_is 7 "xz" || fail "Left or the extended keys went wrong"
keys Enter

# A description longer than 48 characters keeps its first 48.
wait_until row_is 4 "$(prompt_for GAMMA.TXT)" || fail "no prompt for GAMMA.TXT"
long="$(printf '%s' 0123456789{,,,,,})"
keys -l "$long"
wait_until row_is 7 "$long" || fail "the long description is not echoed"
keys Enter

wait_until status_written || fail "the run did not end"
[[ "$(cat "$WORK/status")" == 0 ]] || fail "exit status $(cat "$WORK/status")"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "terminal modes differ after the run"
has_mode "$WORK/stty.after" echo || fail "echo off after the run"
has_mode "$WORK/stty.after" icanon || fail "line mode off after the run"

# The summary stays on the normal screen, the cursor on row 8 below it.
[[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "still on the alternate screen"
row_is 4 "File Areas Searched:   1" || fail "summary row 4"
row_is 5 "# of New Files Found:  3" || fail "summary row 5"
cursor_at 0 8 || fail "the cursor is not on row 8 after the run"

expected=$'ALPHA.TXT    Hello World\r\nBETA.TXT     xz\r\nGAMMA.TXT    '"${long:0:48}"$'\r'
[[ "$(cat "$WORK/c/$AREA_DIR/FILES.BBS")" == "$expected" ]] ||
  fail "FILES.BBS holds $(od -c "$WORK/c/$AREA_DIR/FILES.BBS")"
echo "ok"
