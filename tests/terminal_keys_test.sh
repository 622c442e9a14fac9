# The keys an operator drives a manual run with: the terminal's own interrupt
# key ends the run (at a prompt and while an area is listed), its suspend key
# stops it until fg, Ctrl-N passes a file over for the next run, and Tab takes
# the description the archive's FILE_ID.DIZ gives.
set -u
source "$(dirname "$0")/terminal_session.sh"

status_written() { [[ -s "$WORK/status" ]]; }
row_is() { [[ "$(pane_row "$1")" == "$2" ]]; }
prompt_for() { echo "Please Enter a File Description for C:\\AREA\\$1"; }
wait_for_prompt_for() { wait_until row_is 4 "$(prompt_for "$1")" || fail "$2: no prompt for $1"; }
files_bbs_is() {
  [[ "$(od -c "$WORK/c/AREA/FILES.BBS")" == "$(printf '%s' "$1" | od -c)" ]] ||
    fail "$2: FILES.BBS holds $(od -c "$WORK/c/AREA/FILES.BBS")"
}
fresh_board() {
  stop_pane
  rm -rf "$WORK"/*
  make_board "$@"
}
logged() { grep -qF -- "$1" "$WORK/run.log"; }
keys_row="Tab archive text  ^N skip"
info_row() { echo "$1 of $2 new in area 0  9 bytes  1-05-94  $keys_row  ^$3 stop"; }

# ---- The interrupt key at the second of three prompts ----------------------
# The shell around the run keeps going after it (trap), so that it can write
# the run's status and the modes after it; the run's own SIGINT is untouched.
for intr in C X; do
  name="Ctrl-$intr"
  fresh_board ALPHA.TXT BETA.TXT GAMMA.TXT
  setting=""
  [[ $intr == X ]] && setting="stty intr ^X;"
  start_pane "trap : INT; $setting $(board_run_command /M "export QUORVELL_LOG='$WORK/run.log';")"
  wait_for_prompt_for ALPHA.TXT "$name"
  wait_until row_is 24 "$(info_row 1 3 "$intr")" || fail "$name: no information row naming the stop key"
  type_line "first description"
  wait_for_prompt_for BETA.TXT "$name"
  keys -l "half typed"
  wait_until row_is 7 "half typed" || fail "$name: the typed text is not echoed"
  # Ctrl-C is only a key the editor ignores once the terminal's interrupt key is another.
  if [[ $intr == X ]]; then
    keys C-c
    keys -l "!"
    wait_until row_is 7 "half typed!" || fail "$name: Ctrl-C did something"
  fi
  keys "C-$(tr A-Z a-z <<<"$intr")"
  wait_until status_written || fail "$name did not end the run"
  [[ "$(cat "$WORK/status")" == 130 ]] || fail "$name: exit status $(cat "$WORK/status"), not 130"
  files_bbs_is $'ALPHA.TXT    first description\r\n' "$name"
  cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "$name: terminal modes differ after the run"
  has_mode "$WORK/stty.after" icanon || fail "$name: line mode off after the run"
  [[ "$(pane_format '#{alternate_on},#{cursor_flag}')" == "0,1" ]] ||
    fail "$name: the terminal was not given back"
  logged "area 0: added ALPHA.TXT (description: typed)" || fail "$name: the log lacks the first entry"
  ! logged "BETA.TXT" || fail "$name: the log names the second file"
  logged "end: ended by SIGINT, 1 areas searched, 1 new files found, exit status 130, " ||
    fail "$name: no end line in the log: $(cat "$WORK/run.log")"
done

# ---- The interrupt key while an area is listed -------------------------------
fresh_board ALPHA.TXT
cat >"$WORK/comspec" <<EOS
#!/bin/sh
echo \$\$ >'$WORK/interpreter.pid'
i=0
while [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i + 1)); done
EOS
chmod +x "$WORK/comspec"
start_pane "trap : INT; $(board_run_command /M "export COMSPEC='$WORK/comspec' QUORVELL_LOG='$WORK/run.log';")"
wait_for_file "$WORK/interpreter.pid" || fail "sweep: the area was never listed"
wait_until row_is 4 "Working on File Area #0.  Please wait..." || fail "sweep: no progress line"
keys C-c
wait_until status_written || fail "sweep: Ctrl-C did not end the run"
[[ "$(cat "$WORK/status")" == 130 ]] || fail "sweep: exit status $(cat "$WORK/status"), not 130"
interpreter_gone() { ! kill -0 "$(cat "$WORK/interpreter.pid")" 2>/dev/null; }
wait_until interpreter_gone || fail "sweep: the interpreter outlived the run"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "sweep: terminal modes differ after the run"
files_bbs_is "" "sweep"
logged "end: ended by SIGINT, 1 areas searched, 0 new files found, exit status 130, " ||
  fail "sweep: no end line in the log: $(cat "$WORK/run.log")"

# ---- The suspend key at a prompt, then fg --------------------------------------
fresh_board ALPHA.TXT BETA.TXT GAMMA.TXT
start_shell
type_line "cd '$WORK/bbs'; QUORVELL_DRIVE_C='$WORK/c' '$QUORV' /M"
wait_for_prompt_for ALPHA.TXT "Ctrl-Z"
type_line "first"
wait_for_prompt_for BETA.TXT "Ctrl-Z"
keys -l "before stop"
wait_until row_is 7 "before stop" || fail "Ctrl-Z: typing not echoed"
keys C-z
wait_for_text "Stopped" || fail "Ctrl-Z did not stop the run"
wait_for_prompt || fail "Ctrl-Z: no shell prompt after the stop"
[[ "$(pane_format '#{alternate_on}')" == 0 ]] || fail "Ctrl-Z left the alternate screen on"
type_line "fg"
back() {
  row_is 4 "$(prompt_for BETA.TXT)" && row_is 7 "before stop" && row_is 24 "$(info_row 2 3 C)" &&
    [[ "$(pane_format '#{alternate_on},#{cursor_x},#{cursor_y},#{cursor_flag}')" == "1,11,7,1" ]]
}
wait_until back || fail "fg did not bring the prompt, the typed text and the information row back"
wait_until pane_raw || fail "fg did not bring the raw modes back"
keys -l " and after"
wait_until row_is 7 "before stop and after" || fail "Ctrl-Z: typing after fg went wrong"
keys Enter
wait_for_prompt_for GAMMA.TXT "Ctrl-Z"
type_line "third"
wait_for_text "# of New Files Found:  3" || fail "Ctrl-Z: the run did not finish"
files_bbs_is $'ALPHA.TXT    first\r\nBETA.TXT     before stop and after\r\nGAMMA.TXT    third\r\n' "Ctrl-Z"

# ---- Ctrl-N on the second of three files; the next run asks for it alone ------
fresh_board ALPHA.TXT BETA.TXT GAMMA.TXT
start_pane "$(board_run_command /M "export QUORVELL_LOG='$WORK/run.log';")"
wait_for_prompt_for ALPHA.TXT "Ctrl-N"
type_line "first"
wait_for_prompt_for BETA.TXT "Ctrl-N"
keys -l "not this one"
keys C-n
wait_for_prompt_for GAMMA.TXT "Ctrl-N"
type_line "third"
wait_until status_written || fail "Ctrl-N: the run did not end"
[[ "$(cat "$WORK/status")" == 0 ]] || fail "Ctrl-N: exit status $(cat "$WORK/status")"
pane_has "# of New Files Found:  2" || fail "Ctrl-N: the skipped file was counted"
files_bbs_is $'ALPHA.TXT    first\r\nGAMMA.TXT    third\r\n' "Ctrl-N"
logged "area 0: skipped BETA.TXT (Ctrl-N)" || fail "Ctrl-N: no skip line in the log"
logged "area 0: added GAMMA.TXT (description: typed)" || fail "Ctrl-N: the run did not go on"

stop_pane
rm -f "$WORK/status"
start_pane "$(board_run_command /M)"
wait_for_prompt_for BETA.TXT "the next run"
wait_until row_is 24 "$(info_row 1 1 C)" || fail "the next run: BETA.TXT is not the only one asked for"
type_line "later"
wait_until status_written || fail "the next run did not end"
files_bbs_is $'ALPHA.TXT    first\r\nGAMMA.TXT    third\r\nBETA.TXT     later\r\n' "the next run"

# ---- Tab: the upload's own description (FILE_ID.DIZ, DESC.SDI) -------------
command -v zip >/dev/null || { echo "zip is not installed: Tab skipped"; echo "ok"; exit 0; }
fresh_board PLAIN.TXT
mkdir "$WORK/zip"
printf 'A chess game\r\n  for two players\r\n' >"$WORK/zip/FILE_ID.DIZ"
printf 'Disk tools\r\n' >"$WORK/zip/DESC.SDI"
(cd "$WORK/zip" && zip -q "$WORK/c/AREA/CHESS.ZIP" FILE_ID.DIZ && cp "$WORK/c/AREA/CHESS.ZIP" "$WORK/c/AREA/CHECKERS.ZIP" &&
  zip -q "$WORK/c/AREA/DISKS.ZIP" DESC.SDI)
# What a batch run writes for them, on a copy of the board.
cp -r "$WORK/c" "$WORK/batch-c"
(cd "$WORK/bbs" && QUORVELL_DRIVE_C="$WORK/batch-c" QUORVELL_DESCRIPTIONS="diz, sdi, descript" "$QUORV" /B >/dev/null) ||
  fail "Tab: the batch run failed"
batch_chess="$(grep -a -A1 '^CHESS.ZIP' "$WORK/batch-c/AREA/FILES.BBS")"
[[ "$batch_chess" == $'CHESS.ZIP    A chess game\r\n '*'for two players'$'\r' ]] ||
  fail "Tab: the batch run wrote $(od -c "$WORK/batch-c/AREA/FILES.BBS")"
batch_disks="$(grep -a '^DISKS.ZIP' "$WORK/batch-c/AREA/FILES.BBS")"
[[ "$batch_disks" == $'DISKS.ZIP    Disk tools\r' ]] || fail "Tab: the batch run wrote $batch_disks for DISKS.ZIP"

# Recorded from before the run starts, so that every beep is counted.
start_pane "while [ ! -e '$WORK/go' ]; do sleep 0.05; done; $(board_run_command /M "export QUORVELL_LOG='$WORK/run.log';")"
record_output
touch "$WORK/go"
# Edited after Tab: the typed bytes.
wait_for_prompt_for CHECKERS.ZIP "Tab"
keys -l "xyz"
keys Tab
wait_until row_is 7 "A chess game" || fail "Tab did not fill the line with the first line"
keys BSpace
keys -l "s!"
wait_until row_is 7 "A chess gams!" || fail "Tab's text could not be edited"
keys Enter
# Unchanged: the batch entry, continuation line and all.
wait_for_prompt_for CHESS.ZIP "Tab"
keys Tab
wait_until row_is 7 "A chess game" || fail "Tab did not fill the line for CHESS.ZIP"
keys Enter
# DESC.SDI, the next source when the setting names none.
wait_for_prompt_for DISKS.ZIP "Tab"
keys Tab
wait_until row_is 7 "Disk tools" || fail "Tab did not take DESC.SDI"
keys Enter
# No description: a beep, and the line as it was.
wait_for_prompt_for PLAIN.TXT "Tab"
keys -l "plain"
wait_until row_is 7 "plain" || fail "Tab: typing not echoed"
# One beep for each prompt, none for a Tab that had a text to give.
bells_are() { (($(bells_written) == $1)); }
wait_until bells_are 4 || fail "Tab: $(bells_written) bells for four prompts"
keys Tab
wait_until bells_are 5 || fail "Tab without a description did not beep ($(bells_written) bells)"
row_is 7 "plain" || fail "Tab without a description changed the line"
keys Enter
wait_until status_written || fail "Tab: the run did not end"
files_bbs_is $'CHECKERS.ZIP A chess gams!\r\n'"$batch_chess"$'\n'"$batch_disks"$'\nPLAIN.TXT    plain\r\n' "Tab"
logged "area 0: added CHESS.ZIP (description: FILE_ID.DIZ)" || fail "Tab: the log does not name the source"
logged "area 0: added DISKS.ZIP (description: DESC.SDI)" || fail "Tab: the log does not name DESC.SDI"
logged "area 0: added CHECKERS.ZIP (description: typed)" || fail "Tab: the edited text is not logged as typed"
echo "ok"
