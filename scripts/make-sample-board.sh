#!/usr/bin/env bash
# Creates a small sample board in DEST: the system folder DEST/bbs with the
# area configuration files, and DEST/c, the folder that drive C stands for,
# holding the area folders. Run quorv200 in DEST/bbs with QUORVELL_DRIVE_C
# set to DEST/c.
#
#   area 0  C:\FILES\UPLOADS   three new files among listed ones and the
#                              board's own files, a subfolder, a long name
#   area 1  C:\FILES\GAMES\    everything listed already (trailing backslash)
#   area 2  (empty path)       skipped, not counted
#   area 3  (no system3.bbs)   reported missing, the sweep goes on
#   area 5  ..\c\FILES\UTILS   a path relative to the system folder; its
#                              FILES.BBS ends in an unended line and a 26
#
# A run in batch mode searches 3 areas and adds 4 files.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 DEST" >&2
  exit 2
fi
dest=$1
system_dir=$dest/bbs
drive_c=$dest/c
mkdir -p "$system_dir" "$drive_c/FILES/UPLOADS/OLD" "$drive_c/FILES/GAMES" "$drive_c/FILES/UTILS"

# An area record: 164 bytes of other settings (no CR, 26 or NUL among them),
# the 40-byte path field (the path, then NULs), and more settings after it.
write_area() {
  local file=$1 path=$2 settings="" i
  for ((i = 0; i < 164; i++)); do settings+=${letters:i%26:1}; done
  {
    printf '%s' "$settings" "$path"
    for ((i = ${#path}; i < 40; i++)); do printf '\0'; done
    printf 'AREA-TRAILER\1\2\3\4\5\6\7'
  } >"$system_dir/$file"
}
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ

# A file with a little content; names are given as the host spells them.
put() { printf '%s\r\n' "sample content of $2" >"$drive_c/FILES/$1/$2"; }

write_area system.bbs 'C:\FILES\UPLOADS'
write_area system1.bbs 'C:\FILES\GAMES\'
write_area system2.bbs ''
write_area system5.bbs '..\c\FILES\UTILS'

# Area 0: CHESS.ZIP, README and tetris.arc are new; the rest is listed, one
# of the board's own files, in a subfolder, or not a DOS name.
printf '%s\r\n' \
  'GOLF.ZIP     Eighteen holes of ASCII golf' \
  '             (needs a colour screen)' \
  '-------------------------------------------' \
  'NOTES.TXT    Notes from the sysop' >"$drive_c/FILES/UPLOADS/FILES.BBS"
put UPLOADS GOLF.ZIP
put UPLOADS NOTES.TXT
put UPLOADS CHESS.ZIP
put UPLOADS README
put UPLOADS tetris.arc
put UPLOADS FILES.BAK
put UPLOADS DIR.BBS
put UPLOADS FILECHEK.IDX
put UPLOADS 'A long file name.txt'
put UPLOADS/OLD ARCHIVE.ZIP

# Area 1: every file already has its line.
printf '%s\r\n' \
  'DOOM.ZIP     Shareware episode' \
  'ROGUE.EXE    Dungeon crawler' \
  '             Version 5.4' >"$drive_c/FILES/GAMES/FILES.BBS"
put GAMES DOOM.ZIP
put GAMES ROGUE.EXE

# Area 5: ARJ.EXE is new; the last line of FILES.BBS has no line end and the
# file ends in an end-of-file mark, as some old editors left it.
printf '%s\r\n%s\032' \
  'PKZ204G.EXE  The zipper' \
  'LIST.COM     File viewer' >"$drive_c/FILES/UTILS/FILES.BBS"
put UTILS PKZ204G.EXE
put UTILS LIST.COM
put UTILS ARJ.EXE
