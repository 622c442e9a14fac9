# The crontab example, followed as written on a fresh install in each prefix
# (/usr, where the package puts the programs, and /usr/local, where a source
# install does), in a private mount namespace: /usr under an overlay whose
# changes stay in a tmpfs, a tmpfs over /var/log and one over /srv with the
# sample board at /srv/bbs, so none of the machine's own folders is written.
# The log folder is made with the install line the crontab names (for the
# user nobody); then the crontab's variable lines and its command run as
# that user, as cron runs them (env -i, cron's PATH=/usr/bin:/bin and
# SHELL=/bin/sh, no terminal): exit status 0, nothing for cron to mail, the
# run's end in the log and the new files in the listings.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
build_dir=${QUORVELL_BUILD_DIR:?}
[[ $(id -u) == 0 ]] || { echo "SKIP: a private mount namespace needs root"; exit 77; }
for tool in unshare setpriv cmake; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -d /srv && -d /var/log ]] || { echo "SKIP: no /srv or /var/log to mount over"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "SKIP: no user nobody"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
crontab=$source_dir/examples/crontab
user=$(id -un nobody)
group=$(id -gn nobody)

# The crontab as cron reads it: variable lines, and the command of the job
# (the line after its five time fields).
mapfile -t settings < <(grep -E '^[A-Za-z_][A-Za-z0-9_]*=' "$crontab")
command=$(grep -E '^[0-9*]' "$crontab" | sed -E 's/^([^ \t]+[ \t]+){5}//')
[[ -n $command && ${#settings[@]} -gt 0 ]] || { echo "FAIL: no job in the crontab" >&2; exit 1; }
make_log_folder=$(sed -n 's/^#   \(install -d .*\)$/\1/p' "$crontab")
[[ $make_log_folder == *" -o bbs -g bbs "* ]] ||
  { echo "FAIL: the crontab names no install line making the log folder for bbs" >&2; exit 1; }
make_log_folder=${make_log_folder/ -o bbs -g bbs / -o $user -g $group }

cat >"$work/in_namespace.sh" <<'SCRIPT'
set -eu
prefix=$1 work=$2 source_dir=$3 build_dir=$4 user=$5 group=$6 make_log_folder=$7 command=$8
shift 8
mkdir "$work/overlay"
mount -t tmpfs tmpfs "$work/overlay"
mkdir "$work/overlay/upper" "$work/overlay/work"
mount -t overlay overlay \
  -o "lowerdir=/usr,upperdir=$work/overlay/upper,workdir=$work/overlay/work" /usr
# A fresh install: no quorv200 but the one installed here.
rm -f /usr/bin/quorv200 /usr/local/bin/quorv200
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.txt"
mount -t tmpfs tmpfs /var/log
mount -t tmpfs tmpfs /srv
bash "$source_dir/scripts/make-sample-board.sh" /srv/sample >/dev/null
mkdir /srv/bbs
mv /srv/sample/bbs /srv/bbs/system
mv /srv/sample/c /srv/bbs/c
chown -R "$user:$group" /srv/bbs
sh -c "$make_log_folder"
# cron's environment, then the crontab's own lines.
cd /
set +e
setpriv --reuid="$user" --regid="$group" --init-groups \
  env -i SHELL=/bin/sh PATH=/usr/bin:/bin HOME=/ LOGNAME="$user" "$@" \
  sh -c 'command -v quorv200' >"$work/found.txt" 2>&1
setpriv --reuid="$user" --regid="$group" --init-groups \
  env -i SHELL=/bin/sh PATH=/usr/bin:/bin HOME=/ LOGNAME="$user" "$@" \
  /bin/sh -c "$command" </dev/null >"$work/mail.txt" 2>&1
echo $? >"$work/status.txt"
cp /var/log/quorvell/quorvell.log "$work/" 2>/dev/null || : >"$work/quorvell.log"
cp /srv/bbs/c/FILES/UPLOADS/FILES.BBS "$work/UPLOADS.BBS"
cp /srv/bbs/c/FILES/UTILS/FILES.BBS "$work/UTILS.BBS"
SCRIPT

for prefix in /usr /usr/local; do
  rm -rf "$work/$prefix" && mkdir -p "$work/$prefix"
  out=$work/$prefix
  if ! unshare --mount --propagation private \
         bash "$work/in_namespace.sh" "$prefix" "$out" "$source_dir" "$build_dir" "$user" "$group" \
         "$make_log_folder" "$command" "${settings[@]}" >"$out/namespace.txt" 2>&1; then
    fail "$prefix: the install or the board could not be made: $(cat "$out/namespace.txt")"
    continue
  fi
  [[ $(cat "$out/found.txt") == "$prefix/bin/quorv200" ]] ||
    fail "$prefix: the crontab's PATH finds $(cat "$out/found.txt"), not $prefix/bin/quorv200"
  [[ $(cat "$out/status.txt") == 0 ]] || fail "$prefix: the job exits $(cat "$out/status.txt")"
  [[ -s $out/mail.txt ]] && fail "$prefix: cron would mail: $(cat "$out/mail.txt")"
  grep -q ": start: batch mode (/B), system folder /srv/bbs/system$" "$out/quorvell.log" &&
    grep -q ": end: 3 areas searched, 4 new files found, exit status 0, " "$out/quorvell.log" ||
    fail "$prefix: the log lacks the run: $(cat "$out/quorvell.log")"
  grep -q "^TETRIS.ARC   No description given at upload"$'\r'"$" "$out/UPLOADS.BBS" &&
    grep -q "^ARJ.EXE      No description given at upload"$'\r'"$" "$out/UTILS.BBS" ||
    fail "$prefix: the listings did not get the new files"
done
exit $failed
