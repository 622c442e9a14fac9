#!/usr/bin/env bash
# Times whole batch runs of the installed program on generated boards:
#   (a) 100 areas of 300 files, all listed, against the least work such a run
#       needs (bench/least_work);
#   (b) one area of 2,500 listed and 2,500 new files;
#   (c) one area of 0, 500, 1,000, 2,000 and 4,000 files, half of them new;
#   (d) one area of 2,000 new ZIP archives, each with a FILE_ID.DIZ after 20
#       other members, with descriptions from FILE_ID.DIZ against without.
# The commands compared in a part run in turn, REPETITIONS times (default
# 11), so that a change in the machine's load hits all of them alike; each
# figure is the median.
#
#   scripts/bench-runs.sh [REPETITIONS]    (BENCH_BUILD_DIR overrides build-bench/)
set -euo pipefail
cd "$(dirname "$0")/.."

reps=${1:-11}
if ! [[ $reps =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [REPETITIONS]" >&2
  exit 2
fi
build_dir=${BENCH_BUILD_DIR:-build-bench}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DQUORVELL_BENCHMARKS=ON -DQUORVELL_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target quorv200 doscmd least_work quorvell_docs >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
least_work=$(realpath "$build_dir")/bench/least_work

letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ
settings=""
for ((i = 0; i < 164; i++)); do settings+=${letters:i%26:1}; done

# An area record: 164 bytes of other settings, the path, NULs to the end of
# the 40-byte field, more settings.
write_area() {
  local file=$1 path=$2 i
  {
    printf '%s%s' "$settings" "$path"
    for ((i = ${#path}; i < 40; i++)); do printf '\0'; done
    printf 'AREA-TRAILER'
  } >"$file"
}

# FOLDER LISTED NEW: LISTED files with a FILES.BBS line each, NEW without.
# FILES.BBS.orig keeps the listing, to undo what a run appends.
make_area_folder() {
  local folder=$1 listed=$2 new=$3 names=()
  mkdir -p "$folder"
  : >"$folder/FILES.BBS"
  if ((listed > 0)); then
    names=($(seq -f 'L%07g.ZIP' 1 "$listed"))
    (cd "$folder" && touch "${names[@]}")
    printf '%-13sA file that is listed already\r\n' "${names[@]}" >"$folder/FILES.BBS"
  fi
  if ((new > 0)); then
    names=($(seq -f 'N%07g.ZIP' 1 "$new"))
    (cd "$folder" && touch "${names[@]}")
    cp "$folder/FILES.BBS" "$folder/FILES.BBS.orig"
  fi
}

# A board: BOARD/bbs the system folder, BOARD/c the folder of drive C.
new_board() { mkdir -p "$1/bbs" "$1/c"; }

restore_listings() {
  local original
  for original in "$1"/c/*/FILES.BBS.orig; do
    [[ -e $original ]] && cp "$original" "${original%.orig}"
  done
  return 0
}

# The program is run directly (no env, no subshell) so that only its own
# start counts; the doscmd beside it is its interpreter.
unset COMSPEC
run_board() {
  export QUORVELL_DRIVE_C=$1/c
  cd "$1/bbs"
  "$prefix/bin/quorv200" /B </dev/null >"$work/screen.txt" || true
  cd "$here"
}

# Checks the summary of the last run.
expect_summary() {
  grep -qx "File Areas Searched: *$1" "$work/screen.txt" &&
    grep -qx "# of New Files Found: *$2" "$work/screen.txt" || {
    echo "unexpected final screen (wanted $1 areas, $2 new files):" >&2
    cat "$work/screen.txt" >&2
    exit 1
  }
}

# time_once NAME COMMAND...: adds the command's wall time in microseconds to
# the times of NAME. A board's listings are restored before the clock starts.
declare -A times
time_once() {
  local name=$1 start end
  shift
  [[ $1 == run_board ]] && restore_listings "$2"
  start=$EPOCHREALTIME
  "$@" >/dev/null
  end=$EPOCHREALTIME
  times[$name]+="$((${end/./} - ${start/./})) "
}

# The yardstick runs in a board's system folder, as the program does (the
# doscmd one writes its listing there).
least_work_in() {
  cd "$1"
  shift
  "$least_work" "$@"
  cd "$here"
}

median() { printf '%s\n' ${times[$1]} | sort -n | sed -n "$(((reps + 1) / 2))p"; }
ms() { awk -v us="$1" 'BEGIN { printf "%8.3f ms", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
here=$PWD

echo "Boards in $(df --output=fstype "$work" | tail -n 1) under $(dirname "$work"); medians of $reps runs."

# ---- (a) 100 areas x 300 listed files
board=$work/a
new_board "$board"
folders=()
for ((area = 0; area < 100; area++)); do
  name=$(printf 'AREA%02d' "$area")
  make_area_folder "$board/c/$name" 300 0
  file=system$area.bbs
  ((area == 0)) && file=system.bbs
  write_area "$board/bbs/$file" "C:\\$name"
  folders+=("$board/c/$name")
done
run_board "$board"
expect_summary 100 0
# The yardsticks: per area one child started and waited for, the folder seen
# once, FILES.BBS read once.
for ((r = 0; r < reps; r++)); do
  time_once program run_board "$board"
  expect_summary 100 0
  time_once true least_work_in "$board/bbs" true "${folders[@]}"
  time_once stat least_work_in "$board/bbs" stat "${folders[@]}"
  time_once doscmd least_work_in "$board/bbs" doscmd "$prefix/bin/doscmd" "${folders[@]}"
done
program=$(median program)
echo "(a) 100 areas x 300 listed files"
echo "    quorv200 /B                                      $(ms "$program")"
for mode in true stat doscmd; do
  case $mode in
    true) label="least work: /bin/true, readdir" ;;
    stat) label="least work: /bin/true, readdir, stat each entry" ;;
    doscmd) label="least work: doscmd dir, read its listing" ;;
  esac
  reference=$(median "$mode")
  printf '    %-48s %s   quorv200 takes %sx\n' "$label" "$(ms "$reference")" \
    "$(ratio "$program" "$reference")"
done

# ---- (b) one area of 2,500 listed and 2,500 new files
board=$work/b
new_board "$board"
make_area_folder "$board/c/BIG" 2500 2500
write_area "$board/bbs/system.bbs" 'C:\BIG'
run_board "$board"
expect_summary 1 2500
for ((r = 0; r < reps; r++)); do time_once b run_board "$board"; done
expect_summary 1 2500
echo "(b) one area, 2,500 listed + 2,500 new files        $(ms "$(median b)")"
rm -rf "$board"

# ---- (c) growth with the size of an area, half of its files new
sizes=(0 500 1000 2000 4000)
for size in "${sizes[@]}"; do
  board=$work/c$size
  new_board "$board"
  make_area_folder "$board/c/GROW" $((size / 2)) $((size / 2))
  write_area "$board/bbs/system.bbs" 'C:\GROW'
  run_board "$board"
  expect_summary 1 $((size / 2))
done
for ((r = 0; r < reps; r++)); do
  for size in "${sizes[@]}"; do
    time_once "c$size" run_board "$work/c$size"
    expect_summary 1 $((size / 2))
  done
done
echo "(c) one area, half of its files new; cost per file above the empty area"
empty=$(median c0)
for size in "${sizes[@]}"; do
  time_c=$(median "c$size")
  if ((size == 0)); then
    printf '    %5d files   %s\n' "$size" "$(ms "$time_c")"
  else
    printf '    %5d files   %s   %s us per file\n' "$size" "$(ms "$time_c")" \
      "$(awk -v t="$time_c" -v e="$empty" -v n="$size" 'BEGIN { printf "%.2f", (t - e) / n }')"
  fi
done

# ---- (d) descriptions from FILE_ID.DIZ: 2,000 new archives
board=$work/d
new_board "$board"
make_area_folder "$board/c/DIZ" 0 0
write_area "$board/bbs/system.bbs" 'C:\DIZ'
(
  cd "$work"
  mkdir zipped
  cd zipped
  for ((i = 1; i <= 20; i++)); do head -c 20000 /dev/urandom >"MEMBER$i.DAT"; done
  printf 'A game for the whole family\r\n  with sound and colour\r\n\r\nShareware\r\n' \
    >FILE_ID.DIZ
  zip -q -X ../member.zip MEMBER*.DAT FILE_ID.DIZ
)
archives=($(seq -f "$board/c/DIZ/N%07g.ZIP" 1 2000))
for ((i = 0; i < ${#archives[@]}; i += 500)); do
  tee "${archives[@]:i:500}" <"$work/member.zip" >/dev/null
done
cp "$board/c/DIZ/FILES.BBS" "$board/c/DIZ/FILES.BBS.orig"
run_board "$board"
expect_summary 1 2000
for ((r = 0; r < reps; r++)); do
  time_once d_fixed run_board "$board"
  expect_summary 1 2000
  export QUORVELL_DESCRIPTIONS=diz
  time_once d_diz run_board "$board"
  expect_summary 1 2000
  unset QUORVELL_DESCRIPTIONS
done
grep -q '^             with sound and colour' "$board/c/DIZ/FILES.BBS" || {
  echo "the runs with descriptions from FILE_ID.DIZ did not take them" >&2
  exit 1
}
fixed=$(median d_fixed)
diz=$(median d_diz)
echo "(d) one area, 2,000 new archives"
echo "    fixed description                                $(ms "$fixed")"
printf '    %-48s %s   %sx, %s us per archive\n' "descriptions from FILE_ID.DIZ" "$(ms "$diz")" \
  "$(ratio "$diz" "$fixed")" "$(awk -v d="$diz" -v f="$fixed" 'BEGIN { printf "%.1f", (d - f) / 2000 }')"
