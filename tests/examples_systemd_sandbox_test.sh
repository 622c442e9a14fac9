# The installed service, started by systemd in a container booted from this
# machine's /usr, on the sample board: under its sandbox the run writes the
# board and its log, starts the interpreter COMSPEC names and reads uploads
# for their FILE_ID.DIZ; the calls a run makes on a listing (an open-file
# lock, flock, a parent-death signal, posix_spawn) are allowed; and the
# sandbox is in force (more system call filters than outside it, no new
# privileges, no capabilities, a network of its own, nothing writable but
# the board and the log folder).
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
prefix=${QUORVELL_TEST_PREFIX:?}
build_dir=${QUORVELL_BUILD_DIR:?}
[[ $(id -u) == 0 ]] || { echo "SKIP: booting a container needs root"; exit 77; }
# Under qemu-user (another architecture's build) the sandbox's system call
# filter would judge the emulator's calls, not the program's; and the tests
# run as root of a user namespace there (the emulator's binfmt_misc
# instance), where systemd-nspawn cannot mount the container's cgroups.
[[ -z ${QUORVELL_TEST_EMULATOR:-} ]] ||
  { echo "SKIP: under $QUORVELL_TEST_EMULATOR, the system call filter would judge the" \
         "emulator's calls, not the program's, and a container cannot be booted from the" \
         "user namespace the emulator is registered in"; exit 77; }
command -v systemd-nspawn >/dev/null ||
  { echo "SKIP: systemd-nspawn is not installed (Debian package systemd-container)"; exit 77; }
for tool in /lib/systemd/systemd zip c++; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
board_uid=64242
# LeakSanitizer stops the world through ptrace, which the system call filter
# denies: a sanitizer build's run keeps AddressSanitizer but not the leak check.
sanitizer_setting=()
grep -q '^QUORVELL_SANITIZE:BOOL=ON$' "$build_dir/CMakeCache.txt" 2>/dev/null &&
  sanitizer_setting=(ASAN_OPTIONS=detect_leaks=0)

# The calls, each reported "NAME: ok" or with the host's reason.
cat >"$work/calls.cc" <<'CODE'
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

extern char** environ;

static void Report(const char* name, bool ok, int error) {
  std::printf("%s: %s\n", name, ok ? "ok" : std::strerror(error));
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int fd = open(argv[1], O_RDWR | O_APPEND);
  Report("open", fd >= 0, errno);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  Report("open-file lock", fcntl(fd, F_OFD_SETLKW, &lock) == 0, errno);
  Report("flock", flock(fd, LOCK_EX) == 0, errno);
  Report("prctl", prctl(PR_SET_PDEATHSIG, SIGTERM) == 0, errno);
  pid_t pid = 0;
  char name[] = "true";
  char* args[] = {name, nullptr};
  int error = posix_spawn(&pid, "/bin/true", nullptr, nullptr, args, environ);
  int status = -1;
  if (error == 0 && waitpid(pid, &status, 0) != pid) error = errno;
  Report("posix_spawn", error == 0 && status == 0, error);
  return 0;
}
CODE
c++ -O1 -o "$work/calls" "$work/calls.cc" || { echo "FAIL: the call probe does not build" >&2; exit 1; }

# boot NAME [SETTING...]: a container root in $work/NAME holding the sample
# board in /srv/bbs, the installed service with ExecStart= naming this
# build's quorv200 and each SETTING as an Environment= line, and a target
# that starts the service, keeps its result and powers off.
boot() {
  local name=$1 root=$work/$1
  shift
  mkdir -p "$root"/{usr,dev,proc,sys,run,tmp,var/log,srv/bbs,etc/systemd/system/quorvell.service.d}
  for link in bin sbin lib lib64; do
    [[ -L /$link ]] && ln -s "$(readlink "/$link")" "$root/$link"
  done
  cp /etc/os-release /etc/nsswitch.conf /etc/ld.so.cache "$root/etc/"
  printf 'root:x:0:0::/root:/bin/sh\nbbs:x:%s:%s::/nonexistent:/usr/sbin/nologin\n' \
    $board_uid $board_uid >"$root/etc/passwd"
  printf 'root:x:0:\nbbs:x:%s:\n' $board_uid >"$root/etc/group"
  : >"$root/etc/machine-id"
  cp "$prefix/share/doc/quorvell/examples/quorvell.service" "$root/etc/systemd/system/"
  {
    echo "[Service]"
    echo "ExecStart="
    echo "ExecStart=$prefix/bin/quorv200 /B"
    printf 'Environment=%s\n' "$@" "${sanitizer_setting[@]}" | grep -vx 'Environment='
    # Under the same sandbox, after the run.
    echo "ExecStartPost=/bin/sh /probe.sh"
  } >"$root/etc/systemd/system/quorvell.service.d/test.conf"
  cp "$work/calls" "$root/calls"
  cat >"$root/probe.sh" <<'PROBE'
exec >/var/log/quorvell/probe.txt 2>&1
grep -E '^(NoNewPrivs|CapBnd|Seccomp_filters):' /proc/self/status
echo "network: $(readlink /proc/self/ns/net)"
touch /usr/probe /etc/probe /srv/probe
touch /srv/bbs/probe /var/log/quorvell/probe && echo writable
/calls /srv/bbs/c/FILES/UPLOADS/FILES.BBS
PROBE
  cat >"$root/outside.sh" <<'PROBE'
exec >/var/log/outside.txt 2>&1
grep Seccomp_filters: /proc/self/status
echo "network: $(readlink /proc/self/ns/net)"
PROBE
  cat >"$root/etc/systemd/system/quorvell-test.target" <<'UNIT'
[Unit]
Description=The service's test run
Requires=quorvell-test-end.service
After=quorvell-test-end.service
UNIT
  cat >"$root/etc/systemd/system/quorvell-test-end.service" <<'UNIT'
[Unit]
Description=The service's result, then power off
Wants=quorvell.service
After=quorvell.service
[Service]
Type=oneshot
ExecStart=/bin/sh -c 'systemctl show -p Result -p ExecMainStatus quorvell.service >/var/log/result.txt; journalctl -u quorvell.service -o cat --no-pager >/var/log/journal.txt'
ExecStart=/bin/sh /outside.sh
ExecStartPost=/bin/systemctl --no-block poweroff
UNIT
  bash "$source_dir/scripts/make-sample-board.sh" "$work/board-$name" >/dev/null
  mv "$work/board-$name/bbs" "$root/srv/bbs/system"
  mv "$work/board-$name/c" "$root/srv/bbs/c"
}

# run NAME: boots the container; true when the service has a result.
run() {
  local root=$work/$1
  chown -R $board_uid:$board_uid "$root/srv/bbs"
  timeout 120 systemd-nspawn -q -D "$root" --private-network --register=no --keep-unit \
    --bind-ro=/usr --bind-ro="$prefix" -b systemd.unit=quorvell-test.target \
    </dev/null >"$work/$1.console" 2>&1
  [[ -f $root/var/log/result.txt ]] ||
    { fail "$1: the container did not run the service: $(tail -5 "$work/$1.console")"; return 1; }
  [[ $(cat "$root/var/log/result.txt") == $'Result=success\nExecMainStatus=0' ]] ||
    fail "$1: the service ended $(tr '\n' ' ' <"$root/var/log/result.txt"): $(cat "$root/var/log/journal.txt")"
}
listing() { cat "$work/$1/srv/bbs/c/FILES/$2/FILES.BBS"; }

boot plain
if run plain; then
  root=$work/plain
  grep -q ": end: 3 areas searched, 4 new files found, exit status 0, " \
    "$root/var/log/quorvell/quorvell.log" 2>/dev/null ||
    fail "plain: the log lacks the run's end: $(tail -3 "$root/var/log/quorvell/quorvell.log")"
  grep -q "^TETRIS.ARC   No description given at upload"$'\r'"$" <(listing plain UPLOADS) ||
    fail "plain: area 0 did not get its new files: $(listing plain UPLOADS)"
  grep -q "^File Areas Searched:   3" "$root/var/log/journal.txt" ||
    fail "plain: the journal lacks the final screen: $(cat "$root/var/log/journal.txt")"
  probe=$(cat "$root/var/log/quorvell/probe.txt" 2>/dev/null) || fail "plain: the sandbox probe did not run"
  for expected in "NoNewPrivs:"$'\t'"1" "CapBnd:"$'\t'"0000000000000000" \
                  "touch: cannot touch '/usr/probe': Read-only file system" \
                  "touch: cannot touch '/etc/probe': Read-only file system" \
                  "touch: cannot touch '/srv/probe': Read-only file system" writable \
                  "open: ok" "open-file lock: ok" "flock: ok" "prctl: ok" "posix_spawn: ok"; do
    grep -qxF -- "$expected" <<<"$probe" || fail "plain: the sandbox probe lacks \"$expected\": $probe"
  done
  # Outside the service, in the same container: fewer system call filters,
  # and another network.
  outside=$(cat "$root/var/log/outside.txt")
  filters() { sed -n 's/^Seccomp_filters:\t//p' <<<"$1"; }
  [[ -n $(filters "$outside") && -n $(filters "$probe") ]] &&
    (( $(filters "$probe") > $(filters "$outside") )) ||
    fail "plain: the service adds no system call filter: $probe / $outside"
  [[ $(grep '^network: ' <<<"$probe") != "$(grep '^network: ' <<<"$outside")" ]] ||
    fail "plain: the service shares the network: $probe / $outside"
fi

# With COMSPEC naming doscmd (an interpreter started for each area) and the
# descriptions read from the uploads' archives.
boot interpreter "COMSPEC=$prefix/bin/doscmd" QUORVELL_DESCRIPTIONS=diz
printf 'Chess against the sysop\r\n' >"$work/FILE_ID.DIZ"
rm "$work/interpreter/srv/bbs/c/FILES/UPLOADS/CHESS.ZIP"
(cd "$work" && zip -q "$work/interpreter/srv/bbs/c/FILES/UPLOADS/CHESS.ZIP" FILE_ID.DIZ)
if run interpreter; then
  grep -q "^CHESS.ZIP    Chess against the sysop"$'\r'"$" <(listing interpreter UPLOADS) ||
    fail "interpreter: CHESS.ZIP did not get its FILE_ID.DIZ: $(listing interpreter UPLOADS)"
  grep -q "^ARJ.EXE      No description given at upload"$'\r'"$" <(listing interpreter UTILS) ||
    fail "interpreter: area 5 did not get its new file: $(listing interpreter UTILS)"
fi
exit $failed
