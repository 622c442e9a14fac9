#!/bin/bash
# SIGINT and SIGTERM sent from outside while a manual run waits for a
# description, in a real terminal (tmux): the terminal must come back sane
# (echo and canonical input on) in the same pane, and FILES.BBS must hold
# its old lines plus the whole line typed before the signal, nothing torn.
set -u

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; echo "--- pane:"; pane; exit 1; }

command -v tmux >/dev/null || skip "tmux is not installed"
prefix=${QUORVELL_TEST_PREFIX:?run through ctest}
program=$prefix/bin/quorv200
[ -x "$program" ] || skip "no installed quorv200 under the test prefix"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvell-signals-XXXXXX")
socket=quorvell-signals-$$
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  # The pane's shell may still be on its way out.
  for _ in 1 2 3 4 5; do rm -rf "$work" 2>/dev/null && break; sleep 0.2; done
}
trap cleanup EXIT

tmx() { tmux -L "$socket" "$@"; }
pane() { tmx capture-pane -p -t robust 2>/dev/null; }

# Waits up to $2 tenths of a second for the pane to show the pattern $1.
wait_for() {
  local tenths=$2
  while [ "$tenths" -gt 0 ]; do
    pane | grep -q -- "$1" && return 0
    sleep 0.1
    tenths=$((tenths - 1))
  done
  return 1
}

# Waits up to $2 tenths of a second for the pattern $1 to leave the pane.
wait_gone() {
  local tenths=$2
  while [ "$tenths" -gt 0 ]; do
    pane | grep -q -- "$1" || return 0
    sleep 0.1
    tenths=$((tenths - 1))
  done
  return 1
}

# A board: area 1 in C:\AREA with two new files.
mkdir -p "$work/bbs" "$work/c/AREA"
{
  printf '%164s' '' | tr ' ' 'S'
  printf 'C:\\AREA'
  head -c 40 /dev/zero
} >"$work/bbs/system1.bbs"
: >"$work/c/AREA/ALPHA.ZIP"
: >"$work/c/AREA/BETA.ZIP"
old_lines=$'OLD.ZIP      Listed before\r\n'
listing=$work/c/AREA/FILES.BBS

# The run, and a look at the terminal right after it, under a shell without
# job control: an interactive bash mends the terminal of a job that a signal
# ended, which would hide a program that left it raw.
{
  echo '"$1" /M'
  echo 'echo "STATUS=$?"'
  echo "stty -a | tr -s ' ;' '\\n\\n' | grep -Ex -- '-?(echo|icanon)' | sort | tr '\\n' ' '"
  echo 'echo MODES'
} >"$work/run.sh"

# A tmux server that is busy starting under load may refuse once; try again.
started=
for attempt in 1 2 3; do
  if tmx new-session -d -s robust -x 100 -y 30 \
    "env -i PATH=/usr/bin:/bin TERM=xterm HOME=$work HISTFILE=/dev/null bash --norc --noprofile"; then
    started=yes
    break
  fi
  tmx kill-server 2>/dev/null
  sleep 0.5
done
[ -n "$started" ] || skip "cannot start tmux"
tmx send-keys -t robust "PS1='$ '; cd '$work/bbs'; export QUORVELL_DRIVE_C='$work/c'" Enter
wait_for '^\$ *$' 50 || fail "the shell in the pane did not start"

for signal in INT TERM; do
  printf '%s' "$old_lines" >"$listing"
  # The last round's report must be off the pane before this round's is
  # waited for.
  tmx send-keys -t robust "clear" Enter
  wait_gone '^STATUS=' 50 || fail "the pane was not cleared"
  tmx send-keys -t robust "sh '$work/run.sh' '$program'" Enter
  wait_for 'Please Enter a File Description for C:\\AREA\\ALPHA.ZIP\|^STATUS=' 100
  if ! pane | grep -q 'Please Enter a File Description'; then
    pane
    fail "the terminal shows no description prompt"
  fi
  tmx send-keys -t robust -l "Typed before SIG$signal"
  tmx send-keys -t robust Enter
  wait_for 'Please Enter a File Description for C:\\AREA\\BETA.ZIP' 100 ||
    fail "no prompt for the second file"

  tty=$(tmx display-message -p -t robust '#{pane_tty}')
  pid=$(pgrep -t "${tty#/dev/}" -x "$(basename "$program")" | head -n 1)
  [ -n "$pid" ] || fail "cannot find the running quorv200"
  kill -s "$signal" "$pid"
  # After the run, the script runs six programs and tmux must show their
  # output: under the load of a full suite that takes as long as any other
  # step waited for here, not half as long. When it does fail, the processes
  # left on the pane's terminal and what they ignore, block and hold pending
  # tell a run that did not end from a shell that was slow to go on.
  wait_for 'MODES' 100 || {
    ps -t "${tty#/dev/}" -o pid,ppid,pgid,stat,wchan:24,args
    for status in /proc/"$pid"/status; do
      [ -r "$status" ] && grep -E '^(State|SigPnd|ShdPnd|SigBlk|SigIgn|SigCgt):' "$status"
    done
    fail "quorv200 did not end after SIG$signal"
  }
  status=$(pane | sed -n 's/^STATUS=\([0-9]*\).*/\1/p' | tail -n 1)
  [ -n "$status" ] && [ "$status" != 0 ] ||
    fail "SIG$signal ended the run with exit status '$status'"
  modes=$(pane | grep 'MODES' | tail -n 1)
  [ "$modes" = "echo icanon MODES" ] || fail "terminal not restored after SIG$signal: $modes"

  expected="${old_lines}ALPHA.ZIP    Typed before SIG$signal"$'\r\n'
  printf '%s' "$expected" | cmp -s - "$listing" ||
    fail "FILES.BBS after SIG$signal is not the old line plus the typed one: $(od -An -c "$listing")"
  echo "SIG$signal: exit status $status, terminal restored, FILES.BBS whole"
done
exit 0
