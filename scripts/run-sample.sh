#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing, builds
# the program when needed, runs it in batch mode on a fresh sample board
# (scripts/make-sample-board.sh) in a temporary folder, and shows the final
# screen and then every FILES.BBS, its appended lines marked with "+".
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$source_dir/build-sample
prefix=$build_dir/sample-prefix

"$source_dir/scripts/install-packages.sh" build

board=$(mktemp -d)
trap 'rm -rf "$board"' EXIT

# Quiet steps: what a step printed is shown only when it fails.
quietly() {
  if ! "$@" >"$board/step.log" 2>&1; then
    cat "$board/step.log" >&2
    echo "run-sample.sh: failed: $*" >&2
    exit 1
  fi
}

# CMake writes build.ninja last, when a configure has finished: a folder
# without it holds a configure that stopped part way (or one made with
# another generator), which is started over.
if [[ ! -f $build_dir/build.ninja ]]; then
  rm -rf "$build_dir"
  quietly cmake -S "$source_dir" -B "$build_dir" -G Ninja -DQUORVELL_TESTS=OFF
fi
quietly cmake --build "$build_dir" -j "$(nproc)"  # the programs and the manual pages the install needs
quietly cmake --install "$build_dir" --prefix "$prefix"

bash "$source_dir/scripts/make-sample-board.sh" "$board"

files_bbs=(FILES/UPLOADS/FILES.BBS FILES/GAMES/FILES.BBS FILES/UTILS/FILES.BBS)
mkdir "$board/before"
for file in "${files_bbs[@]}"; do
  cp "$board/c/$file" "$board/before/${file//\//_}"
done

# Lines as the board reads them: CR LF ends a line, a 26 ends the file.
lines_of() {
  tr -d '\r' <"$1" |
    awk '{ i = index($0, "\032"); if (i == 0) { print; next } if (i > 1) print substr($0, 1, i - 1); exit }'
}

echo "== quorv200 /B in the sample board's system folder"
# Through a pipe, so that the final screen text is printed as the run's log.
status=0
(
  cd "$board/bbs"
  env -u COMSPEC QUORVELL_DRIVE_C="$board/c" "$prefix/bin/quorv200" /B </dev/null | cat
  exit "${PIPESTATUS[0]}"
) || status=$?
echo "== exit status: $status"

for file in "${files_bbs[@]}"; do
  echo "== C:\\${file//\//\\} (appended lines marked +)"
  mapfile -t before < <(lines_of "$board/before/${file//\//_}")
  mapfile -t after < <(lines_of "$board/c/$file")
  for i in "${!after[@]}"; do
    if (( i < ${#before[@]} )); then mark=' '; else mark='+'; fi
    printf '%s %s\n' "$mark" "${after[i]}"
  done
done
