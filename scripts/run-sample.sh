#!/usr/bin/env bash
# Builds the program when needed, runs it in batch mode on a fresh sample
# board (scripts/make-sample-board.sh) in a temporary folder, and shows the
# final screen and then every FILES.BBS, its appended lines marked with "+".
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$source_dir/build-sample
prefix=$build_dir/sample-prefix

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  cmake -S "$source_dir" -B "$build_dir" -DQUORVELL_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" >/dev/null  # the programs and the manual pages the install needs
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

board=$(mktemp -d)
trap 'rm -rf "$board"' EXIT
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
