# The help screen on a real terminal: drawn, then left on the normal screen
# with the shell prompt right below it, the terminal as it was, status 0.
set -u
source "$(dirname "$0")/terminal_session.sh"

# What the run leaves behind when its output is a pipe: the same text.
"$QUORV" /H </dev/null >"$WORK/piped.txt" 2>"$WORK/piped.err"
status=$?
[[ $status == 0 ]] || { cat "$WORK/piped.err"; echo "FAIL: piped /H exit status $status" >&2; exit 1; }
mapfile -t piped <"$WORK/piped.txt"
[[ ${#piped[@]} == 23 ]] || { cat "$WORK/piped.txt"; echo "FAIL: piped text has ${#piped[@]} lines" >&2; exit 1; }
[[ "${piped[0]}" == "QUORVELL.EXE - "*" - Version 2.00" ]] || { echo "FAIL: title: ${piped[0]}" >&2; exit 1; }
[[ "${piped[1]}" == "$(printf '~%.0s' $(seq 69))" ]] || { echo "FAIL: rule: ${piped[1]}" >&2; exit 1; }
[[ -n "${piped[22]}" ]] || { echo "FAIL: the last help line is blank" >&2; exit 1; }

start_shell
# A short command line, whatever the install prefix, so that it takes one row.
type_line "cd '$(dirname "$QUORV")' && clear"
prompt_on_top_row() { prompt_at_cursor && [[ "$(pane_format '#{cursor_y}')" == 0 ]]; }
wait_until prompt_on_top_row || fail "no prompt on row 0 after clear"
type_line "./quorv200 /H"
wait_for_text "${piped[22]}" || fail "the help screen did not stay on the terminal"
wait_for_prompt || fail "no prompt after the run"

# The command line on row 0, the 23 lines of the final screen under it, and
# the prompt on the row after the last help line.
[[ "$(pane_row 0)" == "PROMPT> ./quorv200 /H" ]] || fail "row 0 is not the command line"
for i in "${!piped[@]}"; do
  [[ "$(pane_row $((i + 1)))" == "${piped[$i]}" ]] || fail "row $((i + 1)) differs from the piped text"
done
[[ "$(pane_format '#{cursor_y}')" == 24 ]] || fail "the prompt is not on row 24"
[[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "still on the alternate screen"
[[ "$(pane_format '#{cursor_flag}')" == 1 ]] || fail "the cursor is hidden"

type_line "echo status=\$?; stty -a > '$WORK/stty.after'"
wait_for_text "status=0" || fail "exit status is not 0"
wait_for_prompt || fail "no prompt after echo"
has_mode "$WORK/stty.after" echo || fail "echo is off after the run"
has_mode "$WORK/stty.after" icanon || fail "line mode is off after the run"

# A piped run in the same terminal draws nothing and prints the final text,
# here from row 0 on, as the screen is cleared first.
type_line "clear; ./quorv200 /H | cat; echo piped-status=\${PIPESTATUS[0]}"
wait_for_text "piped-status=0" || fail "piped run in the terminal failed"
[[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "the piped run left the alternate screen on"
for i in "${!piped[@]}"; do
  [[ "$(pane_row "$i")" == "${piped[$i]}" ]] || fail "piped row $i differs"
done

# A terminal without an alternate screen (the Linux console): the final text
# replaces what was drawn, from the top row, as on the PC.
stop_pane
PANE_TERM=linux start_shell
type_line "cd '$(dirname "$QUORV")' && ./quorv200 /H"
wait_for_text "${piped[22]}" || fail "linux: the help screen did not stay"
wait_for_prompt || fail "linux: no prompt after the run"
for i in "${!piped[@]}"; do
  [[ "$(pane_row "$i")" == "${piped[$i]}" ]] || fail "linux: row $i differs from the piped text"
done
[[ "$(pane_format '#{cursor_y}')" == 23 ]] || fail "linux: the prompt is not on row 23"
[[ "$(pane_format '#{cursor_flag}')" == 1 ]] || fail "linux: the cursor is hidden"
echo "ok"
