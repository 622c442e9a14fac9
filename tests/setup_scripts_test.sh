# The set-up scripts as a newcomer meets them: run-sample.sh installs the
# build's packages and configures again a build folder whose configure did
# not finish; install-packages.sh installs only what is missing, and says
# plainly when it needs root; the README names the packages the script
# installs. CMake, dpkg-query and apt-get are played by stubs that note
# their calls; the sample run itself uses the installed quorv200.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
prefix=${QUORVELL_TEST_PREFIX:?}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
stubs=$work/bin
mkdir -p "$stubs"
calls=$work/calls

# ---- The README's package lists are the script's -------------------------
mapfile -t build_list < <(bash "$source_dir/scripts/install-packages.sh" --list build)
mapfile -t test_list < <(bash "$source_dir/scripts/install-packages.sh" --list test)
((${#build_list[@]} > 0)) || fail "install-packages.sh lists no build package"
for package in "${build_list[@]}"; do
  printf '%s\n' "${test_list[@]}" | grep -qxF -- "$package" ||
    fail "build package $package is not in the test list"
done
readme=$source_dir/README.md
# Every package in backticks in the first column of the table under
# "### Debian packages".
table=$(awk '/^### Debian packages/ { on = 1; next } on && /^#/ { exit }
             on && /^\| `/ { split($0, cell, "|"); print cell[2] }' "$readme" |
        grep -oE '`[^`]+`' | tr -d '`' | sort)
[[ $table == "$(printf '%s\n' "${test_list[@]}" | sort)" ]] ||
  fail "the README's package table differs from 'install-packages.sh --list test':" \
       "$(diff <(echo "$table") <(printf '%s\n' "${test_list[@]}" | sort) | grep '^[<>]' | tr '\n' ' ')"
# The ARM list is the test list and the packages of the table under
# "### The ARM builds' packages".
mapfile -t arm_list < <(bash "$source_dir/scripts/install-packages.sh" --list arm)
for package in "${test_list[@]}"; do
  printf '%s\n' "${arm_list[@]}" | grep -qxF -- "$package" ||
    fail "test package $package is not in the ARM list"
done
arm_table=$(awk '/^### The ARM builds. packages/ { on = 1; next } on && /^#/ { exit }
                 on && /^\| `/ { split($0, cell, "|"); print cell[2] }' "$readme" |
            grep -oE '`[^`]+`' | tr -d '`' | sort)
arm_only=$(printf '%s\n' "${arm_list[@]}" | grep -vxF -f <(printf '%s\n' "${test_list[@]}") | sort)
[[ -n $arm_table && $arm_table == "$arm_only" ]] ||
  fail "the README's ARM package table differs from 'install-packages.sh --list arm' less the test list:" \
       "$(diff <(echo "$arm_table") <(echo "$arm_only") | grep '^[<>]' | tr '\n' ' ')"
# The paragraph on run-sample.sh names the build list, in its order.
named=$(tr '\n' ' ' <"$readme" | grep -oE '`scripts/run-sample.sh` needs only what the build needs \([^)]*\)' |
        grep -oE '`[^`]+`' | sed -n '2,$p' | tr -d '`' | tr '\n' ' ')
[[ $named == "${build_list[*]} " ]] ||
  fail "the README says run-sample.sh needs \"$named\", the build list is \"${build_list[*]}\""

# ---- run-sample.sh and its build folder ------------------------------------
tree=$work/tree
mkdir -p "$tree/scripts"
cp "$source_dir/scripts/run-sample.sh" "$source_dir/scripts/make-sample-board.sh" "$tree/scripts/"
cat >"$tree/scripts/install-packages.sh" <<EOF
#!/usr/bin/env bash
echo "packages \$*" >>"$calls"
[[ ! -e "$work/packages-fail" ]]
EOF
# cmake: a configure leaves CMakeCache.txt at once and build.ninja only when
# it finishes; a build needs build.ninja; the install puts quorv200 there.
cat >"$stubs/cmake" <<EOF
#!/usr/bin/env bash
echo "cmake \$*" >>"$calls"
case \$1 in
  -S)
    dir=\$4
    mkdir -p "\$dir"
    echo "# cache" >"\$dir/CMakeCache.txt"
    if [[ -e "$work/configure-fails" ]]; then
      echo "CMake Error: Could NOT find Curses (missing: CURSES_LIBRARY)" >&2
      exit 1
    fi
    echo "# rules" >"\$dir/build.ninja" ;;
  --build)
    [[ -f \$2/build.ninja ]] || { echo "ninja: error: loading 'build.ninja'" >&2; exit 1; } ;;
  --install)
    mkdir -p "\$4/bin"
    cp "$prefix/bin/quorv200" "\$4/bin/" ;;
esac
EOF
chmod +x "$tree/scripts/install-packages.sh" "$stubs/cmake"
build_dir=$tree/build-sample
jobs=$(nproc)

# run_sample: one run; its exit status, output and calls are kept.
run_sample() {
  : >"$calls"
  sample_status=0
  PATH=$stubs:$PATH bash "$tree/scripts/run-sample.sh" </dev/null >"$work/out" 2>"$work/err" ||
    sample_status=$?
}
called() { grep -qxE -- "$1" "$calls"; }
configure_line="cmake -S $tree -B $build_dir -G Ninja -DQUORVELL_TESTS=OFF"

# A new clone: build packages, a Ninja configure, a parallel build.
run_sample
((sample_status == 0)) || fail "first run exits $sample_status: $(cat "$work/err")"
called "packages build" || fail "first run does not install the build packages: $(cat "$calls")"
called "$configure_line" || fail "first run does not configure with Ninja: $(cat "$calls")"
called "cmake --build $build_dir -j $jobs" || fail "first run does not build with $jobs jobs: $(cat "$calls")"
grep -qx 'File Areas Searched: *3' "$work/out" || fail "first run shows no summary: $(cat "$work/out")"
[[ $(head -n 1 "$calls") == "packages build" ]] || fail "packages are not installed first: $(cat "$calls")"

# A finished configure is kept.
run_sample
((sample_status == 0)) || fail "second run exits $sample_status"
called "cmake -S .*" && fail "a configured folder is configured again"

# Folders a configure left behind unfinished, or another generator made:
# each is started over.
for left in "CMakeCache.txt" "CMakeCache.txt Makefile" "CMakeCache.txt CMakeFiles/stale"; do
  rm -rf "$build_dir"
  mkdir -p "$build_dir/CMakeFiles"
  for file in $left; do echo old >"$build_dir/$file"; done
  run_sample
  ((sample_status == 0)) || fail "with $left left: exits $sample_status: $(cat "$work/err")"
  called "$configure_line" || fail "with $left left: not configured again: $(cat "$calls")"
  [[ -e $build_dir/Makefile || -e $build_dir/CMakeFiles/stale ]] &&
    fail "with $left left: the old folder's files are kept"
done

# A configure that fails stops the run with CMake's words; the next run
# configures again.
rm -rf "$build_dir"
touch "$work/configure-fails"
run_sample
((sample_status != 0)) || fail "a failed configure is not a failed run"
grep -q "Could NOT find Curses" "$work/err" || fail "a failed configure does not show why: $(cat "$work/err")"
called "cmake --build .*" && fail "a build follows a failed configure"
rm "$work/configure-fails"
run_sample
((sample_status == 0)) || fail "the run after a failed configure exits $sample_status: $(cat "$work/err")"
called "$configure_line" || fail "the run after a failed configure does not configure: $(cat "$calls")"

# Packages that cannot be installed stop the run before CMake.
touch "$work/packages-fail"
run_sample
((sample_status != 0)) || fail "a failed package install is not a failed run"
called "cmake .*" && fail "CMake runs after a failed package install"
rm "$work/packages-fail"

# ---- install-packages.sh -----------------------------------------------------
# dpkg-query: each package's state from $work/states ("name ii " lines);
# unknown to dpkg otherwise. apt-get notes its call and DEBIAN_FRONTEND.
cat >"$stubs/dpkg-query" <<EOF
#!/usr/bin/env bash
state=\$(awk -v p="\${@: -1}" '\$1 == p { print substr(\$0, length(p) + 2) }' "$work/states")
[[ -n \$state ]] || { echo "dpkg-query: no packages found matching \${@: -1}" >&2; exit 1; }
printf '%s' "\$state"
EOF
cat >"$stubs/apt-get" <<EOF
#!/usr/bin/env bash
echo "apt-get \$* (DEBIAN_FRONTEND=\${DEBIAN_FRONTEND-})" >>"$calls"
EOF
chmod +x "$stubs/dpkg-query" "$stubs/apt-get"
cp "$source_dir/scripts/install-packages.sh" "$work/install-packages.sh"
chmod 755 "$work/install-packages.sh"

install_packages() {
  : >"$calls"
  chmod 666 "$calls"
  install_status=0
  "$@" env PATH="$stubs:$PATH" bash "$work/install-packages.sh" build \
    </dev/null >"$work/out" 2>"$work/err" || install_status=$?
}
# cmake installed, g++ removed with its configuration kept, ninja-build
# half installed, the rest unknown.
printf '%s\n' "cmake ii " "g++ rc " "ninja-build iU " >"$work/states"
if (($(id -u) == 0)); then
  install_packages
  ((install_status == 0)) || fail "as root: exits $install_status: $(cat "$work/err")"
  [[ $(cat "$calls") == "apt-get update (DEBIAN_FRONTEND=noninteractive)
apt-get install -y --no-install-recommends ninja-build g++ libncurses-dev libarchive-dev libinih-dev (DEBIAN_FRONTEND=noninteractive)" ]] ||
    fail "as root: apt-get calls are: $(cat "$calls")"
fi
if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  install_packages "${as_nobody[@]}"
  ((install_status == 1)) || fail "not root, packages missing: exits $install_status"
  [[ -s $calls ]] && fail "not root: apt-get is called: $(cat "$calls")"
  grep -q "ninja-build g++ libncurses-dev libarchive-dev libinih-dev" "$work/err" && grep -q "root" "$work/err" ||
    fail "not root: the message does not name the missing packages and root: $(cat "$work/err")"
  for package in "${build_list[@]}"; do echo "$package ii "; done >"$work/states"
  install_packages "${as_nobody[@]}"
  ((install_status == 0)) || fail "not root, nothing missing: exits $install_status: $(cat "$work/err")"
  [[ -s $calls || -s $work/out || -s $work/err ]] &&
    fail "nothing missing: not silent, or apt-get called: $(cat "$calls" "$work/out" "$work/err")"
else
  echo "not root or no setpriv: the runs as another user are left out"
fi

# The ARM list names packages of other architectures: dpkg takes on each
# architecture it does not know yet, once, before apt-get update; as
# another user the message says to. dpkg knows arm64 already here.
cat >"$stubs/dpkg" <<EOF
#!/usr/bin/env bash
case \$1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) echo arm64 ;;
  *) echo "dpkg \$*" >>"$calls" ;;
esac
EOF
chmod +x "$stubs/dpkg"
for package in "${test_list[@]}"; do echo "$package ii "; done >"$work/states"
echo "libarchive-dev:arm64 ii " >>"$work/states"
arm_missing=$(printf '%s\n' "${arm_list[@]}" | grep -vxF -f <(cut -d' ' -f1 "$work/states") | tr '\n' ' ')
arm_install() {
  : >"$calls"
  chmod 666 "$calls"
  install_status=0
  "$@" env PATH="$stubs:$PATH" bash "$work/install-packages.sh" arm \
    </dev/null >"$work/out" 2>"$work/err" || install_status=$?
}
if (($(id -u) == 0)); then
  arm_install
  ((install_status == 0)) || fail "arm, as root: exits $install_status: $(cat "$work/err")"
  [[ $(cat "$calls") == "dpkg --add-architecture armhf
apt-get update (DEBIAN_FRONTEND=noninteractive)
apt-get install -y --no-install-recommends ${arm_missing% } (DEBIAN_FRONTEND=noninteractive)" ]] ||
    fail "arm, as root: the calls are: $(cat "$calls")"
fi
if (($(id -u) == 0)) && command -v setpriv >/dev/null; then
  arm_install "${as_nobody[@]}"
  ((install_status == 1)) || fail "arm, not root: exits $install_status"
  [[ -s $calls ]] && fail "arm, not root: dpkg or apt-get is called: $(cat "$calls")"
  grep -qF "'sudo dpkg --add-architecture armhf && sudo apt-get update && " "$work/err" ||
    fail "arm, not root: the message does not say to add armhf first: $(cat "$work/err")"
fi

exit $failed
