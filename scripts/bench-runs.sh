#!/usr/bin/env bash
# Times whole batch runs on generated boards and prints, side by side, the
# ratios the speed targets are stated in, with the peak resident memory of
# each case:
#   (a) steady board, 100 areas of 300 files, all listed: quorv200 against
#       bench/least_work in its bare mode (per area one /bin/true started,
#       the folder read, FILES.BBS read); target at most 1.3;
#   (b) one area of 2,500 listed and 2,500 new files: quorv200 against a
#       build of commit 35e4220; target at most 0.60;
#   (c) one area of 500 to 4,000 files, half of them new: the cost per file
#       above the empty area, each against the cost at 500; target within
#       0.80 to 1.20;
#   (d) one area of 1,000 listed files on a slow network file system, played
#       by the fault build with 0.5 ms added to each look-up of an entry: the
#       cost per file of that delay;
#   (e) one area of 2,000 new ZIP archives, each with a FILE_ID.DIZ after 20
#       other members, with descriptions from FILE_ID.DIZ against without;
#   (f) the uploads of a night as a settings file takes them: one area of
#       2,000 new archives (half with a FILE_ID.DIZ, half described in the
#       folder's DESCRIPT.ION) among 500 files ignored by masks, 200 still
#       changing and 100 empty, with the masks, the settle time and the
#       sources diz, sdi and descript on; its time, and its cost per added
#       file against (e) with descriptions.
# The commands compared in a part run in turn, REPETITIONS times (default
# 11), so that a change in the machine's load hits all of them alike; each
# time is a median, each peak the largest of the runs. The build of 35e4220
# is made from `git archive` under the bench build folder, once. Missing
# Debian packages are installed first.
#
#   scripts/bench-runs.sh [REPETITIONS]    (BENCH_BUILD_DIR overrides build-bench/)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD

reps=${1:-11}
if ! [[ $reps =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [REPETITIONS]" >&2
  exit 2
fi
scripts/install-packages.sh test
build_dir=$here/${BENCH_BUILD_DIR:-build-bench}
baseline_commit=35e4220
jobs=$(($(nproc) < 4 ? $(nproc) : 4))

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DQUORVELL_BENCHMARKS=ON -DQUORVELL_TESTS=ON >/dev/null
cmake --build "$build_dir" -j "$jobs" \
  --target quorv200 doscmd quorvell-archive-reader least_work timed_run quorv200_faults >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$build_dir/quorv200
least_work=$build_dir/bench/least_work
timer=$build_dir/bench/timed_run
faults_build=$build_dir/quorv200_faults

# The program as it was at the baseline commit, with the doscmd beside it.
baseline=$build_dir/baseline-$baseline_commit
if [[ ! -x $baseline/prefix/bin/quorv200 ]]; then
  if git cat-file -e "$baseline_commit^{commit}" 2>/dev/null; then
    rm -rf "$baseline"
    mkdir -p "$baseline/src"
    git archive "$baseline_commit" | tar -x -C "$baseline/src"
    cmake -S "$baseline/src" -B "$baseline/build" "${generator[@]}" \
      -DCMAKE_BUILD_TYPE=Release -DQUORVELL_TESTS=OFF >/dev/null
    cmake --build "$baseline/build" -j "$jobs" --target quorv200 doscmd >/dev/null
    cmake --install "$baseline/build" --prefix "$baseline/prefix" >/dev/null
  else
    echo "commit $baseline_commit is not in this clone; (b) is timed without it" >&2
  fi
fi
baseline_bin=$baseline/prefix/bin/quorv200
[[ -x $baseline_bin ]] || baseline_bin=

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

# BOARD FOLDER LISTED NEW: a board whose one area, 0, is C:\FOLDER, made by
# make_area_folder.
one_area_board() {
  new_board "$1"
  make_area_folder "$1/c/$2" "$3" "$4"
  write_area "$1/bbs/system.bbs" "C:\\$2"
}

restore_listings() {
  local original
  for original in "$1"/c/*/FILES.BBS.orig; do
    [[ -e $original ]] && cp "$original" "${original%.orig}"
  done
  return 0
}

# The program lists the folders itself, with no COMSPEC.
unset COMSPEC QUORVELL_TEST_FAULTS
# run_board BOARD PROGRAM [ENVIRONMENT...]: one batch run in the board's
# system folder, its final screen kept for expect_summary.
run_board() {
  local board=$1 program=$2
  shift 2
  cd "$board/bbs"
  env QUORVELL_DRIVE_C="$board/c" "$@" "$program" /B </dev/null >"$work/screen.txt" || true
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

# time_once NAME BOARD|- COMMAND...: runs the command in the board's system
# folder (its listings restored first, off the clock) and notes its wall time
# and peak memory under NAME.
mkdir -p "$work/times"
time_once() {
  local name=$1 board=$2
  shift 2
  if [[ $board != - ]]; then
    restore_listings "$board"
    cd "$board/bbs"
    export QUORVELL_DRIVE_C=$board/c
  fi
  "$timer" "$work/times/$name" "$@" </dev/null >"$work/screen.txt" 2>>"$work/errors.txt" || true
  cd "$here"
}

median() { cut -d' ' -f1 "$work/times/$1" | sort -n | sed -n "$(((reps + 1) / 2))p"; }
peak() { cut -d' ' -f2 "$work/times/$1" | sort -n | tail -n 1; }
ms() { awk -v us="$1" 'BEGIN { printf "%9.3f ms", us / 1000 }'; }
mib() { awk -v kib="$1" 'BEGIN { printf "%6.1f MiB", kib / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() { printf '    %-44s %s  peak %s\n' "$1" "$(ms "$(median "$2")")" "$(mib "$(peak "$2")")"; }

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
run_board "$board" "$program"
expect_summary 100 0
for ((r = 0; r < reps; r++)); do
  time_once a_program "$board" "$program" /B
  expect_summary 100 0
  time_once a_bare "$board" "$least_work" true "${folders[@]}"
  if [[ -n $baseline_bin ]]; then
    time_once a_baseline "$board" "$baseline_bin" /B
    expect_summary 100 0
  fi
done
echo "(a) steady board, 100 areas x 300 listed files"
row "quorv200 /B" a_program
row "least work, bare: /bin/true, readdir, FILES.BBS" a_bare
[[ -n $baseline_bin ]] && row "quorv200 /B of $baseline_commit" a_baseline
echo "    quorv200 / least work, bare: $(ratio "$(median a_program)" "$(median a_bare)")   (target <= 1.30)"
[[ -n $baseline_bin ]] &&
  echo "    quorv200 / $baseline_commit: $(ratio "$(median a_program)" "$(median a_baseline)")"

# ---- (b) one area of 2,500 listed and 2,500 new files
board=$work/b
one_area_board "$board" BIG 2500 2500
for ((r = 0; r < reps; r++)); do
  time_once b_program "$board" "$program" /B
  expect_summary 1 2500
  if [[ -n $baseline_bin ]]; then
    time_once b_baseline "$board" "$baseline_bin" /B
    expect_summary 1 2500
  fi
done
echo "(b) one area, 2,500 listed + 2,500 new files"
row "quorv200 /B" b_program
if [[ -n $baseline_bin ]]; then
  row "quorv200 /B of $baseline_commit" b_baseline
  echo "    quorv200 / $baseline_commit: $(ratio "$(median b_program)" "$(median b_baseline)")   (target <= 0.60)"
fi
rm -rf "$board"

# ---- (c) growth with the size of an area, half of its files new
sizes=(0 500 1000 2000 4000)
for size in "${sizes[@]}"; do
  board=$work/c$size
  one_area_board "$board" GROW $((size / 2)) $((size / 2))
done
for ((r = 0; r < reps; r++)); do
  for size in "${sizes[@]}"; do
    time_once "c$size" "$work/c$size" "$program" /B
    expect_summary 1 $((size / 2))
  done
done
echo "(c) one area, half of its files new; cost per file above the empty area"
empty=$(median c0)
per_file() { awk -v t="$(median "c$1")" -v e="$empty" -v n="$1" 'BEGIN { printf "%.3f", (t - e) / n }'; }
base_cost=$(per_file 500)
for size in "${sizes[@]}"; do
  if ((size == 0)); then
    row "    0 files" c0
  else
    cost=$(per_file "$size")
    printf '    %5d files %32s %s  peak %s   %6.2f us per file, %s of the cost at 500\n' \
      "$size" "" "$(ms "$(median "c$size")")" "$(mib "$(peak "c$size")")" "$cost" \
      "$(ratio "$cost" "$base_cost")"
  fi
done
echo "    (target: each between 0.80 and 1.20)"

# ---- (d) a slow network file system
board=$work/d
one_area_board "$board" NET 1000 0
for ((r = 0; r < reps; r++)); do
  time_once d_local "$board" "$faults_build" /B
  expect_summary 1 0
  time_once d_slow "$board" env QUORVELL_TEST_FAULTS=look-up-delay:500 "$faults_build" /B
  expect_summary 1 0
done
echo "(d) one area of 1,000 listed files, each look-up of an entry 0.5 ms longer"
row "fault build, no delay" d_local
row "fault build, 0.5 ms a look-up" d_slow
awk -v s="$(median d_slow)" -v l="$(median d_local)" \
  'BEGIN { printf "    %.1f us per file (0.5 ms a file one look-up at a time)\n", (s - l) / 1000 }'

# ---- (e) descriptions from FILE_ID.DIZ: 2,000 new archives
board=$work/e
one_area_board "$board" DIZ 0 0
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
for ((r = 0; r < reps; r++)); do
  time_once e_fixed "$board" "$program" /B
  expect_summary 1 2000
  time_once e_diz "$board" env QUORVELL_DESCRIPTIONS=diz "$program" /B
  expect_summary 1 2000
done
grep -q '^               with sound and colour' "$board/c/DIZ/FILES.BBS" || {
  echo "the runs with descriptions from FILE_ID.DIZ did not take them" >&2
  exit 1
}
echo "(e) one area, 2,000 new archives"
row "fixed description" e_fixed
row "descriptions from FILE_ID.DIZ" e_diz
awk -v d="$(median e_diz)" -v f="$(median e_fixed)" \
  'BEGIN { printf "    %.2fx, %.1f us per archive\n", d / f, (d - f) / 2000 }'

# ---- (f) a night's uploads under a settings file
board=$work/f
one_area_board "$board" NIGHT 0 0
(
  cd "$work/zipped"
  rm -f FILE_ID.DIZ
  zip -q -X ../plain.zip MEMBER*.DAT
)
folder=$board/c/NIGHT
described=($(seq -f "$folder/D%07g.ZIP" 1 1000))
plain=($(seq -f "$folder/P%07g.ZIP" 1 1000))
for ((i = 0; i < 1000; i += 500)); do
  tee "${described[@]:i:500}" <"$work/member.zip" >/dev/null
  tee "${plain[@]:i:500}" <"$work/plain.zip" >/dev/null
done
for ((i = 1; i <= 1000; i++)); do printf 'P%07d.ZIP A program described in DESCRIPT.ION\r\n' "$i"; done \
  >"$folder/DESCRIPT.ION"
(
  cd "$folder"
  touch $(seq -f 'UPLOAD%02g.TMP' 1 250) $(seq -f 'PART%04g.PRT' 1 250) $(seq -f 'EMPTY%03g.ZIP' 1 100)
  touch -d '1 hour ago' ./*
  for ((i = 1; i <= 200; i++)); do printf 'still arriving' >"$(printf 'FRESH%03d.ZIP' "$i")"; done
  # A clock ahead keeps them changing however long the part takes.
  touch -d 'now + 1 hour' FRESH*.ZIP
)
cp "$folder/FILES.BBS" "$folder/FILES.BBS.orig"
printf '%s\n' '[descriptions]' 'sources = diz, sdi, descript' '[uploads]' \
  'ignore = *.TMP, PART*.PRT' 'skip_empty = yes' 'settle_seconds = 600' >"$board/bbs/quorvell.ini"
for ((r = 0; r < reps; r++)); do
  time_once f_night "$board" "$program" /B
  # 2,001 where the build does not know descript, whose DESCRIPT.ION it adds.
  grep -qx "# of New Files Found: *200[01]" "$work/screen.txt" || expect_summary 1 2000
done
echo "(f) one area, 2,000 new archives among 800 files left out;" \
     "masks, settle time, sources diz, sdi, descript"
row "quorv200 /B" f_night
awk -v n="$(median f_night)" -v d="$(median e_diz)" \
  'BEGIN { printf "    %.1f us per added file, %.2f of (e) with descriptions\n", n / 2000, n / d }'
if ! grep -q '^               with sound and colour' "$folder/FILES.BBS" ||
  ! grep -q '^P0000001.ZIP A program described in DESCRIPT.ION' "$folder/FILES.BBS"; then
  echo "    (not every description was taken: this build does not know all three" \
       "sources, and the time is that of the masks and the settle time with the fixed text)"
fi
