# The scheduling examples as the README and quorv200(1) show them are the
# files that are installed: the crontab lines and units are not allowed to
# drift apart from what a sysop copies.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
examples=$source_dir/examples
readme=$source_dir/README.md
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The page as text lines, its escapes for a minus undone.
page_lines=$(sed -e 's/\\-/-/g' "$source_dir/man/quorv200.1")
without_comments() { grep -v -e '^#' -e '^$' "$1"; }

while IFS= read -r line; do
  grep -qxF -- "$line" "$readme" || fail "the README does not show the crontab line: $line"
  grep -qxF -- "$line" <<<"$page_lines" || fail "quorv200(1) does not show the crontab line: $line"
done < <(without_comments "$examples/crontab")

# The README shows each unit whole, under a first line naming it (blank
# lines aside).
for unit in quorvell.service quorvell.timer; do
  shown=$(awk -v head="# $unit" '$0 == head { on = 1; next } on && /^```/ { exit } on && NF' "$readme")
  [[ -n $shown ]] || { fail "the README does not show $unit"; continue; }
  [[ $shown == "$(without_comments "$examples/$unit")" ]] ||
    fail "the README's $unit differs from examples/$unit"
done

# The page shows the settings that matter; each is a line of its unit.
for unit in quorvell.service quorvell.timer; do
  section=$([[ $unit == *.service ]] && echo '\[Service\]' || echo '\[Timer\]')
  shown=$(awk -v head="$section" '$0 ~ "^" head "$" { on = 1 } on && /^\.fi/ { exit } on' <<<"$page_lines")
  [[ -n $shown ]] || { fail "quorv200(1) does not show $unit"; continue; }
  while IFS= read -r line; do
    [[ -z $line ]] && continue
    grep -qxF -- "$line" "$examples/$unit" || fail "quorv200(1) shows \"$line\", which $unit does not hold"
  done <<<"$shown"
done
exit $failed
