#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into the folders beside this
# script. The seeds are committed; run this again after changing it.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p text_line dir_line listing_keys diz settings

# A DIR entry line: name, extension, size (or <DIR>), date, time.
entry() { printf '%-8s %-3s%9s  %8s  %6s' "$@"; }

# text_line: the first byte is the size of the reads the file hands out.
settings=$(printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ%.0s' {1..7} | head -c 164)
{
  printf '\100%s%s' "$settings" 'C:\FILES\UPLOAD'
  printf '\0%.0s' {1..25}
  printf 'AREA-TRAILER\r\n\1\2\3'
} >text_line/area-record
{
  printf '\7'
  printf '%s\r\n' 'GOLF.ZIP     Eighteen holes of ASCII golf' \
    '             (needs a colour screen)' '-------------------------------' \
    'NOTES.TXT    Notes from the sysop'
  printf 'ODD.TXT      a line feed\n\r stays\r\n\n\nLAST.ZIP     unended\032junk'
} >text_line/files-bbs
{
  printf '\3'
  printf 'L%.0s' {1..300}
  printf '\r\n\r\r\ntail without an end'
} >text_line/long-line
{
  printf '\0'
  printf '%s\r\n' '' ' Volume in drive C has no label' ' Directory of  C:\FILES' '' \
    "$(entry . '' ' <DIR>   ' ' 1-05-94' '12:00a')" "$(entry GOLF ZIP 1234 11-30-93 ' 3:04p')" \
    "$(printf '%9d File(s) %9d bytes free' 2 1048576)"
} >text_line/dir-listing
# A listing whose lines meet the 255-character read limit, an LF and a CR on
# either side of it.
{
  printf '\0'
  printf '%s\r\n' '' ' Volume in drive C has no label' ' Directory of  C:\FILES' ''
  printf 'L%.0s' {1..254}
  printf '\n\r\n'
  printf 'M%.0s' {1..255}
  printf '\n\r\n'
  printf '%9d File(s) %9d bytes free\r\n' 2 1048576
} >text_line/dir-listing-long-lines

# dir_line: one listing line each, without its line end, in the DIR layout.
entry GOLF ZIP 1234 11-30-93 ' 3:04p' >dir_line/entry
entry README '' 99 ' 1-05-94' '12:00a' >dir_line/no-extension
entry ABCDEFGH TXT 512 ' 2-14-92' '10:15a' >dir_line/full-name
entry OLD '' ' <DIR>   ' ' 1-05-94' '12:00a' >dir_line/folder
printf '%9d File(s) %9d bytes free' 12 1234567 >dir_line/summary
printf '%s' 'NOBLANKS' >dir_line/no-blank

# listing_keys: FILES.BBS lines, "%%", probes.
printf '%s\n' 'GOLF.ZIP     Eighteen holes' '             (continued)' '- comment' '' \
  'notes.txt    lower case' 'FOO.ZIP Short gap' 'BARE.ZIP' '%%' 'GOLF.ZIP' 'NOTES.TXT' \
  'FOO.ZIP' 'BARE.ZIP' 'NEW.ARC' 'FILES.BBS' 'DIR.BBS' >listing_keys/listing
printf '%s\n' 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' 'AB.ZIP       x' '%%' 'NOPQRSTUVWXYZ' 'ZIP       xAB' \
  >listing_keys/straddling
printf '%s\n' 'x2600' 'FILE0001.ZIP Some description' '%%' 'FILE0001.ZIP' 'FILE0002.ZIP' \
  >listing_keys/text-limit

# diz: FILE_ID.DIZ texts, and archives holding one (made by zip, so that the
# seeds are the archives uploaders send).
printf '\033[1;33mCHESS 2.0\033[0m\r\n  A chess game\tfor two  \r\n\r\n\260\261\262 PC art\r\n\032SAUCE00' \
  >diz/ansi-text
for i in $(seq 12); do printf 'Line %d of a description longer than forty-eight characters\r\n' "$i"; done \
  >diz/long-lines
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Chess for two\r\nby A. Player\r\n' >"$work/FILE_ID.DIZ"
printf 'MZ' >"$work/CHESS.EXE"
touch -d '1994-01-05 12:00:00' "$work/FILE_ID.DIZ" "$work/CHESS.EXE"
(cd "$work" && zip -q -X chess.zip CHESS.EXE FILE_ID.DIZ && zip -q -X -P secret secret.zip FILE_ID.DIZ)
cp "$work/chess.zip" diz/zip
cp "$work/secret.zip" diz/encrypted-zip
(cd "$work" && tar --format=ustar --owner=0 --group=0 --numeric-owner -cf chess.tar FILE_ID.DIZ CHESS.EXE)
cp "$work/chess.tar" diz/tar

# settings: the shipped example, and lines at the edges of what is read.
cp ../../examples/quorvell.ini settings/example
{
  printf '\357\273\277[run]\r\nlog = %s\r\n' "$(printf 'x%.0s' {1..191})"
  printf '[nowhere]\nx = 1\nbad line\n[Uploads]\n  ignore = *.TMP, A?C.* ;a comment\n'
  printf 'settle_seconds = 99999999\n[drives]\nc : /srv/c\nCD = /srv/cd\n\t\001\n[run'
} >settings/edges
