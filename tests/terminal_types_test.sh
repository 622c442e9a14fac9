# Manual mode on the sample board under the terminal types sysops reach their
# board with: one terminfo knows, one whose padding must not show as text,
# the dumb terminal (lines), a name terminfo does not know and no TERM at all
# (the built-in ANSI codes). Each prompt and the typed text must be seen,
# the appended lines exact, the terminal's modes as before.
set -u
source "$(dirname "$0")/terminal_session.sh"

SAMPLE_SCRIPT="${QUORVELL_SOURCE_DIR:?QUORVELL_SOURCE_DIR is not set}/scripts/make-sample-board.sh"
status_written() { [[ -s "$WORK/status" ]]; }
last_prompt() { pane_text | grep -F "Please Enter a File Description for " | tail -n 1; }
prompt_after() { local now; now="$(last_prompt)"; [[ -n "$now" && "$now" != "$1" ]] && pane_raw; }

# The last bytes of a file, as many as `expected` holds, shown by od.
tail_of() { tail -c "$(printf '%s' "$2" | wc -c)" "$1" | od -c; }

for term in xterm-256color vt100 dumb quorvell-unknown-terminal ""; do
  label="${term:-unset}"
  stop_pane
  rm -rf "$WORK"/*
  bash "$SAMPLE_SCRIPT" "$WORK" || fail "$label: no sample board"
  PANE_TERM="$term" start_pane "$(board_run_command /M)"

  declare -A expected=([UPLOADS]="" [UTILS]="")
  previous=""
  for i in 1 2 3 4; do
    wait_until prompt_after "$previous" || fail "$label: no prompt number $i"
    previous="$(last_prompt)"
    # The prompt names the file with its blanks; the area folder is the
    # last folder of the path before it.
    target="${previous#*Please Enter a File Description for }"
    name="${target##*\\}"
    folder="${target%\\*}"
    folder="${folder##*\\}"
    [[ -n "${expected[$folder]+set}" ]] || fail "$label: a prompt for an unexpected folder: $previous"
    description="typed under $label, number $i"
    keys -l "$description"
    wait_for_text "$description" || fail "$label: the typed text is not shown"
    keys Enter
    expected[$folder]+="$(printf '%-13s' "$name")$description"$'\r\n'
  done

  wait_until status_written || fail "$label: the run did not end"
  [[ "$(cat "$WORK/status")" == 0 ]] || fail "$label: exit status $(cat "$WORK/status")"
  wait_for_text "# of New Files Found:  4" || fail "$label: no summary left on the terminal"
  # The new lines end each listing, in the order the prompts came.
  for folder in UPLOADS UTILS; do
    file="$WORK/c/FILES/$folder/FILES.BBS"
    [[ "$(tail_of "$file" "${expected[$folder]}")" == "$(printf '%s' "${expected[$folder]}" | od -c)" ]] ||
      fail "$label: $folder/FILES.BBS ends in $(tail_of "$file" "${expected[$folder]}")"
    [[ "$(grep -c "typed under" "$file")" == "$(printf '%s' "${expected[$folder]}" | grep -c "typed under")" ]] ||
      fail "$label: $folder/FILES.BBS holds other typed lines"
  done
  tmux_cmd capture-pane -p -S - -t main >"$WORK/pane.txt"
  ! grep -qF '$<' "$WORK/pane.txt" || fail "$label: padding shown as text"
  cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "$label: terminal modes differ after the run"
  unset expected
done
echo "ok"
