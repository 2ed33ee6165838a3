#!/usr/bin/env bash
# Renders every icon file that the packaging settings name from the one source picture
# icons/icon.svg. The rendered files are committed; run this again after changing the picture.
# Needs rsvg-convert (librsvg2-bin), png2icns (icnsutils) and icotool (icoutils); see
# scripts/deps/icons.list.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_svg="$here/icon.svg"

for tool in rsvg-convert png2icns icotool; do
  command -v "$tool" >/dev/null || {
    echo "render-icons.sh: '$tool' is missing; run scripts/install-deps.sh icons" >&2
    exit 1
  }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

render() {  # render <size> <output>
  rsvg-convert --width "$1" --height "$1" --format png "$source_svg" --output "$2"
}

for size in 16 24 32 48 64 128 256 512; do
  render "$size" "$work/$size.png"
done

cp "$work/32.png" "$here/32x32.png"
cp "$work/128.png" "$here/128x128.png"
cp "$work/256.png" "$here/128x128@2x.png"

# png2icns picks each image's slot from its size; 24 and 64 have no slot of their own.
png2icns "$here/icon.icns" "$work/16.png" "$work/32.png" "$work/48.png" "$work/128.png" \
  "$work/256.png" "$work/512.png" >/dev/null

# Small sizes as bitmaps, the 256 one stored as PNG, as the system's icon loader expects.
icotool --create --output "$here/icon.ico" "$work/16.png" "$work/24.png" "$work/32.png" \
  "$work/48.png" "$work/64.png" --raw "$work/256.png"

echo "rendered 32x32.png 128x128.png 128x128@2x.png icon.icns icon.ico in $here"
