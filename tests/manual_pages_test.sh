# The manual pages: each renders with no warning under groff and passes
# mandoc's lint, and the page of quorv200 names every setting the programs
# read from the environment.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
for tool in groff mandoc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for page in quorv200.1 doscmd.1 quorvell-check.1; do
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
exit $failed
