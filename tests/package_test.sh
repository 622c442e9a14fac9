# The Debian package: cpack builds it from this build, it holds what an
# installation holds, and its binaries, unpacked into a scratch folder, run
# the sample board as the build's own do. Lintian finds nothing but the tags
# the README lists.
set -u
source_dir=${QUORVELL_SOURCE_DIR:?}
build_dir=${QUORVELL_BUILD_DIR:?}
prefix=${QUORVELL_TEST_PREFIX:?}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack failed" >&2; exit 1; }
# The package's architecture: the toolchain file's in a cross build.
machine_arch=$(dpkg --print-architecture)
arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")
arch=${arch:-$machine_arch}
deb=$work/out/quorvell_2.00-1_$arch.deb
[[ -f $deb ]] || { ls "$work/out"; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

# The control fields.
[[ $(dpkg-deb -f "$deb" Package) == quorvell ]] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == 2.00-1 ]] || fail "Version: $(dpkg-deb -f "$deb" Version)"
[[ $(dpkg-deb -f "$deb" Architecture) == "$arch" ]] ||
  fail "Architecture: $(dpkg-deb -f "$deb" Architecture)"
[[ $(dpkg-deb -f "$deb" Maintainer) == "$(cache_value QUORVELL_PACKAGE_MAINTAINER)" ]] ||
  fail "Maintainer is not the build setting: $(dpkg-deb -f "$deb" Maintainer)"
[[ $(dpkg-deb -f "$deb" Depends) == *libc6* ]] ||
  fail "Depends lacks the C library: $(dpkg-deb -f "$deb" Depends)"
[[ $(dpkg-deb -f "$deb" Depends) == *libarchive13* ]] ||
  fail "Depends lacks libarchive, which the archive reader links: $(dpkg-deb -f "$deb" Depends)"

# The contents.
dpkg-deb -x "$deb" "$work/root"
doc=usr/share/doc/quorvell
for file in usr/bin/quorv200 usr/bin/doscmd usr/bin/quorvell-check \
            usr/libexec/quorvell/quorvell-archive-reader \
            usr/share/man/man1/quorv200.1.gz usr/share/man/man1/doscmd.1.gz \
            usr/share/man/man1/quorvell-check.1.gz usr/share/man/man5/quorvell.ini.5.gz \
            $doc/README.md $doc/copyright $doc/changelog.Debian.gz \
            $doc/examples/crontab $doc/examples/quorvell.service \
            $doc/examples/quorvell.timer $doc/examples/quorvell.logrotate \
            $doc/examples/quorvell.ini; do
  [[ -f $work/root/$file ]] || fail "the package lacks $file"
done
for page in "$work"/root/usr/share/man/man[15]/*.gz; do
  cmp -s <(gzip -dc "$page") "$source_dir/man/$(basename "$page" .gz)" ||
    fail "$(basename "$page") is not the page of the sources"
done
# The copyright file, in Debian's machine-readable form, grants the licence
# in LICENSE, word for word.
copyright=$work/root/$doc/copyright
[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not in the machine-readable format: $(head -1 "$copyright")"
grep -qx "Copyright: 2026 The QUORVELL Authors" "$copyright" ||
  fail "the copyright file does not name The QUORVELL Authors"
grep -qx "Copyright (c) 2026 The QUORVELL Authors" "$source_dir/LICENSE" ||
  fail "LICENSE lacks its copyright line"
grep -qx "License: Expat" "$copyright" || fail "the copyright file does not grant the MIT (Expat) licence"
granted=$(sed -n '/^License: Expat$/,/^$/{/^ /p}' "$copyright" | sed -e 's/^ //' -e 's/^\.$//')
[[ -n $granted && $granted == "$(sed -n '/^Permission/,$p' "$source_dir/LICENSE")" ]] ||
  fail "the copyright file's licence text is not the one in LICENSE"

# The unpacked binaries on the sample board, against the build's own on a
# copy of it: the same final screen, the same listings.
run_sample() {  # BOARD BIN [COMSPEC]
  local board=$1 bin=$2
  bash "$source_dir/scripts/make-sample-board.sh" "$board"
  (
    cd "$board/bbs" || exit 99
    if [[ $# -gt 2 ]]; then export COMSPEC=$3; else unset COMSPEC; fi
    QUORVELL_DRIVE_C=$board/c "$bin/quorv200" /B </dev/null >"$board/screen.txt" 2>"$board/errors.txt"
  )
  echo $? >"$board/status.txt"
}
run_sample "$work/reference" "$prefix/bin"
run_sample "$work/packaged" "$work/root/usr/bin"
run_sample "$work/packaged-doscmd" "$work/root/usr/bin" "$work/root/usr/bin/doscmd"
grep -q "^# of New Files Found:  4$" "$work/reference/screen.txt" ||
  fail "the reference run did not add the sample's 4 files: $(cat "$work/reference/screen.txt")"
for board in packaged packaged-doscmd; do
  for file in status.txt screen.txt errors.txt c/FILES/UPLOADS/FILES.BBS c/FILES/GAMES/FILES.BBS \
              c/FILES/UTILS/FILES.BBS; do
    cmp -s "$work/reference/$file" "$work/$board/$file" || fail "$board: $file differs from the build's run"
  done
done
(cd "$work/reference/bbs" && QUORVELL_DRIVE_C=$work/reference/c \
   "$work/root/usr/bin/quorvell-check" >"$work/check.txt" 2>&1)
status=$?
# The sample keeps a file DOS cannot see, a finding: 1, but nothing to add.
[[ $status == 1 ]] && grep -q ': [0-9]* findings\?, 0 files a /B run would add$' "$work/check.txt" ||
  fail "quorvell-check after the run exits $status: $(cat "$work/check.txt")"

# A package for another architecture, its binaries run here by qemu-user,
# against the machine's own build (QUORVELL_NATIVE_PREFIX, an installation
# of it): the same final screen, the same FILES.BBS bytes, and the same
# listing file but for its free-bytes figure. Both run in turn on one copy
# of the board at one path (the listing names the folder), in UTC.
if [[ $arch != "$machine_arch" ]]; then
  native=${QUORVELL_NATIVE_PREFIX:-}
  if [[ ! -x $native/bin/quorv200 ]]; then
    fail "an $arch package is compared with a $machine_arch build: set QUORVELL_NATIVE_PREFIX" \
         "to an installation of it (now '$native')"
  else
    bash "$source_dir/scripts/make-sample-board.sh" "$work/pristine"
    for run in native packaged; do
      bin=$native/bin
      [[ $run == packaged ]] && bin=$work/root/usr/bin
      rm -rf "$work/board"
      cp -a "$work/pristine" "$work/board"
      (cd "$work/board/bbs" && env -u COMSPEC TZ=UTC QUORVELL_DRIVE_C="$work/board/c" \
         "$bin/quorv200" /B </dev/null >"$work/$run.screen" 2>"$work/$run.errors"
       echo $? >"$work/$run.status")
      sed -E 's/[0-9,]+ bytes free/N bytes free/' "$work/board/bbs/~~~~~~~~.~~~" >"$work/$run.listing"
      for area in UPLOADS GAMES UTILS; do
        cp "$work/board/c/FILES/$area/FILES.BBS" "$work/$run.$area.FILES.BBS"
      done
    done
    grep -q "^# of New Files Found:  4$" "$work/native.screen" ||
      fail "the $machine_arch run did not add the sample's 4 files: $(cat "$work/native.screen")"
    for part in status screen errors listing UPLOADS.FILES.BBS GAMES.FILES.BBS UTILS.FILES.BBS; do
      cmp -s "$work/native.$part" "$work/packaged.$part" ||
        fail "the $arch package's $part differs from the $machine_arch build's:" \
             "$(diff "$work/native.$part" "$work/packaged.$part" | head -20)"
    done
  fi
fi

# The packaged archive reader, found from the packaged programs' folder: a
# run with descriptions from FILE_ID.DIZ takes the one in an upload.
if command -v zip >/dev/null; then
  bash "$source_dir/scripts/make-sample-board.sh" "$work/diz"
  mkdir "$work/zip"
  printf 'Chess from the package\r\n' >"$work/zip/FILE_ID.DIZ"
  rm "$work/diz/c/FILES/UPLOADS/CHESS.ZIP"
  (cd "$work/zip" && zip -q "$work/diz/c/FILES/UPLOADS/CHESS.ZIP" FILE_ID.DIZ)
  (cd "$work/diz/bbs" && QUORVELL_DRIVE_C=$work/diz/c QUORVELL_DESCRIPTIONS=diz \
     "$work/root/usr/bin/quorv200" /B </dev/null >/dev/null 2>"$work/diz/errors.txt")
  grep -q $'^CHESS.ZIP    Chess from the package\r$' "$work/diz/c/FILES/UPLOADS/FILES.BBS" ||
    fail "the packaged run took no FILE_ID.DIZ: $(cat "$work/diz/errors.txt")"
fi

# Lintian, on the normal build's package (a sanitizer build's binaries are
# not what a package ships).
if [[ $(cache_value QUORVELL_SANITIZE) == ON ]]; then
  echo "lintian skipped: a sanitizer build"
elif ! command -v lintian >/dev/null; then
  echo "lintian skipped: not installed"
else
  # The tags that remain, each explained in the README.
  allowed=(initial-upload-closes-no-bugs "hardening-no-fortify-functions [usr/bin/doscmd]"
           "hardening-no-fortify-functions [usr/libexec/quorvell/quorvell-archive-reader]")
  lintian --pedantic -I "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"
  while IFS= read -r line; do
    [[ $line =~ ^[EWIPX]:\ quorvell:\ (.*)$ ]] || continue
    tag=${BASH_REMATCH[1]}
    known=0
    for entry in "${allowed[@]}"; do
      [[ $tag == "$entry" || $tag == "$entry "* ]] && known=1
    done
    (( known )) || fail "lintian: $line"
  done <"$work/lintian.txt"
  grep -q "^E:" "$work/lintian.err" && fail "lintian: $(cat "$work/lintian.err")"
fi
exit $failed
