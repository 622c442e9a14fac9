# The manual pages: each renders with no warning under groff and passes
# mandoc's lint, and the page of quorv200 names every setting the programs
# read from the environment. Rendered as man renders them for a terminal of
# 80 columns, no line is wider than that and no word is broken at a line
# end, so that names, settings and option words (COMSPEC,
# QUORVELL_DESCRIPTIONS, logrotate) can be read and copied whole. The
# recipes quorv200(1) gives for an area record, copied from the rendered
# page and run as they stand, make records a run reads.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
for tool in groff mandoc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for page in quorv200.1 doscmd.1 quorvell-check.1 quorvell.ini.5; do
  file=$source_dir/man/$page
  [[ -f $file ]] || { fail "$page is missing"; continue; }
  # groff exits 0 even when it warns: its standard error must stay empty.
  warnings=$(groff -ww -z -man "$file" 2>&1)
  [[ -z $warnings ]] || fail "groff warns on $page: $warnings"
  lint=$(mandoc -T lint -W style "$file" 2>&1)
  status=$?
  (( status < 2 )) || fail "mandoc -T lint exits $status on $page: $lint"
  [[ -z $lint ]] || echo "mandoc on $page: $lint"
done

# Every QUORVELL_ setting named in the programs' sources is documented (a
# drive letter's setting as QUORVELL_DRIVE_).
mapfile -t settings < <(grep -rhoE '"QUORVELL_[A-Z_]+' "$source_dir/src" --include='*.cc' \
                          --include='*.h' --exclude='*_test.cc' |
                          tr -d '"' | sed -E 's/^QUORVELL_DRIVE_.*/QUORVELL_DRIVE_/' | sort -u)
(( ${#settings[@]} > 0 )) || fail "no QUORVELL_ setting found in the sources"
for setting in "${settings[@]}"; do
  grep -qF -- "$setting" "$source_dir/man/quorv200.1" || fail "quorv200(1) does not name $setting"
done
# And quorvell.ini(5) names the variable of every key of the settings file.
mapfile -t keyed < <(grep -oE '"QUORVELL_[A-Z_]+"' "$source_dir/src/platform/settings/setting_keys."{h,cc} |
                       cut -d: -f2 | tr -d '"' | sort -u)
(( ${#keyed[@]} >= 9 )) || fail "the settings file's keys were not found"
for setting in "${keyed[@]}" QUORVELL_DRIVE_; do
  grep -qF -- "$setting" "$source_dir/man/quorvell.ini.5" ||
    fail "quorvell.ini(5) does not name $setting"
done
# As man-db formats a page for 80 columns: tbl, then groff with a line
# length of 78.
render() { groff -man -Tutf8 -rLL=78n -rLT=78n -t "$source_dir/man/$1" 2>&1 | col -bx; }
export LC_ALL=C.UTF-8
for page in quorv200.1 doscmd.1 quorvell-check.1 quorvell.ini.5; do
  [[ -f $source_dir/man/$page ]] || continue
  previous=
  while IFS= read -r line; do
    (( ${#line} > 80 )) && fail "$page: a line of ${#line} columns: $line"
    # A hyphen of groff's or the source's, after a letter or a digit.
    [[ $previous =~ [[:alnum:]][-‐−]$ ]] &&
      fail "$page: a word broken at a line end: \"${previous##* }\" / \"${line#"${line%%[! ]*}"}\""
    previous=$line
  done < <(render "$page")
done

# The area record recipes, under sh and under bash.
rendered=$(render quorv200.1)
make_record=$(grep -E "^ +printf '%164s" <<<"$rendered" | sed 's/^ *//')
replace_path=$(grep -E -A1 "^ +printf '%s\\\\0' " <<<"$rendered" | sed 's/^ *//')
[[ -n $make_record ]] || fail "quorv200(1) gives no recipe that makes a record"
[[ $(wc -l <<<"$replace_path") == 2 ]] || fail "quorv200(1) gives no recipe that replaces a path"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shell in sh bash; do
  board=$work/$shell
  mkdir -p "$board/system" "$board/c/FILES/UPLOADS" "$board/c/FILES/GAMES"
  : >"$board/c/FILES/UPLOADS/FILES.BBS"
  : >"$board/c/FILES/GAMES/FILES.BBS"
  echo upload >"$board/c/FILES/UPLOADS/NEW.ZIP"
  echo game >"$board/c/FILES/GAMES/GAME.ZIP"
  # A record as the board makes it: other settings around a longer path.
  { printf 'S%.0s' {1..164}; printf '%s\0' 'C:\FILES\UPLOADS\OLD'; printf 'SETTINGS\r\n\032'; } \
    >"$board/system/system1.bbs"
  cp "$board/system/system1.bbs" "$work/before.bbs"
  (cd "$board/system" && "$shell" -c "$make_record" && "$shell" -c "$replace_path") ||
    { fail "$shell: the recipes fail"; continue; }
  cmp -s <(head -c 164 "$work/before.bbs") <(head -c 164 "$board/system/system1.bbs") &&
    [[ $(stat -c %s "$work/before.bbs") == $(stat -c %s "$board/system/system1.bbs") ]] &&
    cmp -s <(tail -c 11 "$work/before.bbs") <(tail -c 11 "$board/system/system1.bbs") ||
    fail "$shell: replacing the path changed the record's other settings"
  (cd "$board/system" && env -u COMSPEC QUORVELL_DRIVE_C="$board/c" QUORVELL_LOG="$board/log" \
     "${QUORVELL_TEST_PREFIX:?}/bin/quorv200" /B </dev/null >"$board/screen.txt" 2>"$board/errors.txt")
  status=$?
  [[ $status == 0 ]] && grep -q "^File Areas Searched:   2" "$board/screen.txt" &&
    grep -q "^# of New Files Found:  2" "$board/screen.txt" ||
    fail "$shell: the run on the records exits $status: $(cat "$board/screen.txt" "$board/errors.txt")"
  grep -qF ': area 0: C:\FILES\UPLOADS' "$board/log" && grep -qF ': area 1: C:\FILES\GAMES' "$board/log" ||
    fail "$shell: the records do not give their paths: $(grep ': area [01]: ' "$board/log")"
done
exit $failed
