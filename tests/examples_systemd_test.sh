# The systemd examples pass systemd-analyze verify, with nothing to say, on a
# copy whose ExecStart is the installed quorv200 of this build (verify
# refuses a program that does not exist) and whose manual page it can find.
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
