# The systemd examples pass systemd-analyze verify, with nothing to say, on a
# copy whose ExecStart is the installed quorv200 of this build (verify
# refuses a program that does not exist) and whose manual page it can find.
# The installed service scores at most 2.0 in systemd-analyze security, with
# the sandbox settings a board relies on and without PrivateUsers=, which
# would cut the group the board's own software shares.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
prefix=${QUORVELL_TEST_PREFIX:?}
command -v systemd-analyze >/dev/null ||
  { echo "SKIP: systemd-analyze is not installed (Debian package systemd)"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s#^ExecStart=/usr/bin/quorv200 #ExecStart=$prefix/bin/quorv200 #" \
  "$source_dir/examples/quorvell.service" >"$work/quorvell.service"
cp "$source_dir/examples/quorvell.timer" "$work/quorvell.timer"
grep -q "^ExecStart=$prefix/bin/quorv200 /B$" "$work/quorvell.service" ||
  { echo "FAIL: the service's ExecStart is not /usr/bin/quorv200 /B" >&2; exit 1; }

said=$(cd "$work" && MANPATH=$prefix/share/man systemd-analyze verify ./quorvell.service \
         ./quorvell.timer 2>&1)
status=$?
if [[ $status != 0 || -n $said ]]; then
  echo "FAIL: systemd-analyze verify exits $status and says:" >&2
  echo "$said" >&2
  exit 1
fi

installed=$prefix/share/doc/quorvell/examples/quorvell.service
security=$(systemd-analyze security --offline=yes --no-pager "$installed" 2>&1)
score=$(sed -n 's/^.* Overall exposure level for quorvell.service: \([0-9.]*\) .*/\1/p' <<<"$security")
[[ -n $score ]] || { echo "FAIL: systemd-analyze security gives no score: $security" >&2; exit 1; }
# Tenths, as the score is printed.
if (( ${score/./} > 20 )); then
  echo "FAIL: the service's exposure is $score, above 2.0:" >&2
  echo "$security" >&2
  exit 1
fi
failed=0
for setting in ProtectSystem=strict "ReadWritePaths=/srv/bbs /var/log/quorvell" PrivateNetwork=yes \
               ProtectHome=read-only NoNewPrivileges=yes SystemCallFilter=@system-service; do
  grep -qxF -- "$setting" "$installed" || { echo "FAIL: the service lacks $setting" >&2; failed=1; }
done
grep -q '^PrivateUsers=' "$installed" && { echo "FAIL: the service sets PrivateUsers=" >&2; failed=1; }
exit $failed
