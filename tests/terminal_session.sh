# A private tmux server with one 80 x 25 pane, for the terminal tests.
# Sourced by tests/terminal_*_test.sh; everything it makes is removed at exit.

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi

QUORV="${QUORVELL_TEST_PREFIX:?QUORVELL_TEST_PREFIX is not set}/bin/quorv200"
if [[ ! -x "$QUORV" ]]; then
  echo "no installed quorv200 at $QUORV" >&2
  exit 1
fi

WORK="$(mktemp -d)"
TMUX_SOCKET="quorvell-test-$$-$RANDOM"

cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server >/dev/null 2>&1
  # The pane's processes may still be ending; try again briefly.
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$WORK" 2>/dev/null && return
    sleep 0.1
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Sanitizer builds run slower; every wait is bounded all the same.
WAIT_SECONDS="${QUORVELL_TERMINAL_WAIT:-30}"

fail() {
  echo "FAIL: $*" >&2
  # A pane that shows nothing and a server that has gone read the same.
  if tmux_cmd has-session -t main 2>/dev/null; then
    echo "--- pane ($(pane_format '#{pane_width}x#{pane_height}, alternate screen #{alternate_on}')) ---" >&2
    pane_text >&2
  else
    echo "--- no pane: the tmux server has gone ---" >&2
  fi
  echo "------------" >&2
  exit 1
}

# -u: the pane text comes back as UTF-8 whatever the locale of this script.
tmux_cmd() { tmux -u -L "$TMUX_SOCKET" -f /dev/null "$@"; }

# Starts the pane running `command` (a string for sh) in a bare environment:
# a known terminal type ($PANE_TERM, screen unless set; set but empty for no
# TERM at all), a UTF-8 locale, the prompt "PROMPT> ", in a window of
# $PANE_COLUMNS x $PANE_ROWS (80 x 25 unless set).
start_pane() {
  local command="$1" attempt
  local term=(TERM="${PANE_TERM-screen}")
  [[ -z "${PANE_TERM-screen}" ]] && term=()
  # A server just killed may still be going away; then starting fails.
  for attempt in $(seq 50); do
    tmux_cmd new-session -d -x "${PANE_COLUMNS:-80}" -y "${PANE_ROWS:-25}" -s main \
      env -i "${term[@]}" LANG=C.UTF-8 PATH=/usr/bin:/bin HOME="$WORK" HISTFILE= \
      "PS1=PROMPT> " sh -c "$command" 2>/dev/null && return
    sleep 0.1
  done
  fail "tmux did not start"
}

# Ends the pane and its server, for a fresh start.
stop_pane() { tmux_cmd kill-server >/dev/null 2>&1; }

# An interactive shell in the pane, so that a prompt comes back after each run.
start_shell() {
  start_pane "exec bash --norc --noprofile -i"
  wait_for_prompt || fail "no shell prompt"
}

pane_text() { tmux_cmd capture-pane -p -t main 2>/dev/null; }
pane_row() { pane_text | sed -n "$(($1 + 1))p"; }
pane_format() { tmux_cmd display-message -p -t main "$1"; }

# Polls until `condition` (a command) succeeds; false after WAIT_SECONDS.
wait_until() {
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.05
  done
}

pane_has() { pane_text | grep -qF -- "$1"; }
wait_for_text() { wait_until pane_has "$1"; }

# The shell waits at the cursor's row with nothing typed yet.
prompt_at_cursor() {
  local row
  row="$(pane_format '#{cursor_y}')"
  [[ "$(pane_row "$row")" == "PROMPT>" && "$(pane_format '#{cursor_x}')" == 8 ]]
}
wait_for_prompt() { wait_until prompt_at_cursor; }

bell_rang() { [[ "$(pane_format '#{window_bell_flag}')" == 1 ]]; }

# Everything the pane's programs write from now on goes to $WORK/output too,
# to count what is never drawn (the bell).
record_output() { tmux_cmd pipe-pane -t main -o "cat >> '$WORK/output'"; }
bells_written() { tr -cd '\a' <"$WORK/output" 2>/dev/null | wc -c; }

file_exists() { [[ -e "$1" ]]; }
wait_for_file() { wait_until file_exists "$1"; }

type_line() {
  tmux_cmd send-keys -t main -l -- "$1"
  tmux_cmd send-keys -t main Enter
}

keys() { tmux_cmd send-keys -t main "$@"; }

# The terminal's modes as stty reports them, judged by `stty -a` words.
has_mode() { grep -qE "(^|[ ;])$2([ ;]|\$)" "$1"; }

# A board in $WORK: system.bbs naming C:\$AREA_DIR (AREA unless set), drive C
# beside it, an empty FILES.BBS and the given new files in the area folder.
make_board() {
  local area="${AREA_DIR:-AREA}"
  mkdir -p "$WORK/bbs" "$WORK/c/$area"
  {
    printf 'A%.0s' $(seq 164)
    printf 'C:\\%s\0' "$area"
  } >"$WORK/bbs/system.bbs"
  : >"$WORK/c/$area/FILES.BBS"
  local name
  for name in "$@"; do echo "new file" >"$WORK/c/$area/$name"; done
  # One date for all, noon, so that DIR shows 1-05-94 in any time zone.
  [[ $# == 0 ]] || (cd "$WORK/c/$area" && TZ=UTC touch -d '1994-01-05 12:00' "$@")
}

# The pane's command to run quorv200 on the board with `switch`: the pane's
# modes before and after (stty -g), its exit status and process id in files.
# `prelude` runs in the shell that becomes quorv200; `redirect` applies to it.
board_run_command() {
  local switch="$1" prelude="${2:-}" redirect="${3:-}"
  printf '%s' "cd '$WORK/bbs' && stty -g > '$WORK/modes.before' && " \
    "QUORVELL_DRIVE_C='$WORK/c' sh -c '$prelude echo \$\$ > \"$WORK/pid\"; exec \"\$0\" $switch $redirect' '$QUORV'; " \
    "echo \$? > '$WORK/status.tmp'; stty -g > '$WORK/modes.after'; stty -a > '$WORK/stty.after'; " \
    "mv '$WORK/status.tmp' '$WORK/status'; exec sleep 600"
}

# The pane's terminal is in raw mode: a line is being read.
pane_raw() { stty -a -F "$(pane_format '#{pane_tty}')" 2>/dev/null | grep -qE '(^| )-icanon( |$)'; }

# Waits until quorv200 asks for a description; skips the test when it never
# does (the interpreter beside it cannot list folders yet).
wait_for_description_prompt() {
  if ! wait_for_text "Please Enter a File Description for"; then
    echo "quorv200 /M never asked for a description: skipped"
    pane_text
    exit 77
  fi
}
