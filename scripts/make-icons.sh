#!/usr/bin/env bash
# Makes every icon file of the app from its one source drawing,
# app/icons/brisvelde.svg:
#
#   app/icons/32x32.png  128x128.png  128x128@2x.png (256 x 256)
#   app/icons/icon.icns  (PNG images from 16 to 1024 pixels)
#   app/icons/icon.ico   (16 to 256 pixels)
#   app/icons/32x32.rgba (the 32 x 32 pixels as 8-bit RGBA, row by row: the
#                         windows' default icon, compiled into the program)
#
# The results are committed; run this again after changing the drawing.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
# Running it twice gives the same bytes.
#
#   scripts/make-icons.sh
set -euo pipefail

icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../app/icons" && pwd)"
source_svg="$icons/brisvelde.svg"

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "make-icons: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every size is drawn from the vector source, never scaled down from a larger
# picture, so small sizes stay sharp.
render() { rsvg-convert --width "$1" --height "$1" --format png --output "$2" "$source_svg"; }

for size in 16 24 32 48 64 128 256 512 1024; do
  render "$size" "$work/$size.png"
done

cp "$work/32.png" "$icons/32x32.png"
cp "$work/128.png" "$icons/128x128.png"
cp "$work/256.png" "$icons/128x128@2x.png"

convert "$work/32.png" -depth 8 "rgba:$icons/32x32.rgba"
if [[ "$(stat -c %s "$icons/32x32.rgba")" != 4096 ]]; then
  echo "make-icons: 32x32.rgba is not 4096 bytes" >&2
  exit 1
fi

convert "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" "$work/64.png" "$work/128.png" \
  "$work/256.png" "$icons/icon.ico"

# An ICNS file is the tag "icns" and the file's length, then entries of a
# four-letter type, the entry's length (with its eight header bytes) and
# PNG data. Big-endian throughout.
be32() {
  printf "\\$(printf %03o $((($1 >> 24) & 255)))\\$(printf %03o $((($1 >> 16) & 255)))"
  printf "\\$(printf %03o $((($1 >> 8) & 255)))\\$(printf %03o $(($1 & 255)))"
}
entries=(icp4:16 icp5:32 ic11:32 icp6:64 ic12:64 ic07:128 ic13:256 ic08:256 ic14:512 ic09:512 ic10:1024)
body="$work/icns-body"
: >"$body"
for entry in "${entries[@]}"; do
  type="${entry%%:*}"
  png="$work/${entry##*:}.png"
  printf '%s' "$type" >>"$body"
  be32 $(($(stat -c %s "$png") + 8)) >>"$body"
  cat "$png" >>"$body"
done
{
  printf 'icns'
  be32 $(($(stat -c %s "$body") + 8))
  cat "$body"
} >"$icons/icon.icns"

echo "make-icons: wrote 32x32.png 128x128.png 128x128@2x.png icon.icns icon.ico 32x32.rgba in $icons"
