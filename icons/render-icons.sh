#!/usr/bin/env bash
# Renders the icon files from one source picture.
#
#   icons/render-icons.sh                      quillmere's own files from icons/icon.svg, into
#                                              icons/ (committed; run again after changing it)
#   icons/render-icons.sh <picture> <folder>   a brand's files, at build time: 32x32.png,
#                                              128x128.png, 128x128@2x.png and icon.ico
#
# The picture is an SVG, or a square PNG (scaled through a one-image SVG). Needs rsvg-convert
# (librsvg2-bin), icotool (icoutils) and, for icons/, png2icns (icnsutils); see
# scripts/deps/icons.list.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_picture="${1:-$here/icon.svg}"
out="${2:-$here}"

tools=(rsvg-convert icotool)
[ "$#" -ge 2 ] || tools+=(png2icns)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || {
    echo "render-icons.sh: '$tool' is missing; run scripts/install-deps.sh icons" >&2
    exit 1
  }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

source_svg="$source_picture"
if [[ "${source_picture,,}" == *.png ]]; then
  source_svg="$work/picture.svg"
  {
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">'
    printf '<image width="256" height="256" preserveAspectRatio="none" href="data:image/png;base64,'
    base64 -w0 "$source_picture"
    printf '"/></svg>\n'
  } >"$source_svg"
fi

render() {  # render <size> <output>
  rsvg-convert --width "$1" --height "$1" --format png "$source_svg" --output "$2"
}

for size in 16 24 32 48 64 128 256 512; do
  render "$size" "$work/$size.png"
done

mkdir -p "$out"
cp "$work/32.png" "$out/32x32.png"
cp "$work/128.png" "$out/128x128.png"
cp "$work/256.png" "$out/128x128@2x.png"

# Small sizes as bitmaps, the 256 one stored as PNG, as the system's icon loader expects.
icotool --create --output "$out/icon.ico" "$work/16.png" "$work/24.png" "$work/32.png" \
  "$work/48.png" "$work/64.png" --raw "$work/256.png"

if [ "$#" -lt 2 ]; then
  # png2icns picks each image's slot from its size; 24 and 64 have no slot of their own.
  png2icns "$out/icon.icns" "$work/16.png" "$work/32.png" "$work/48.png" "$work/128.png" \
    "$work/256.png" "$work/512.png" >/dev/null
fi

echo "rendered the icon files in $out"
