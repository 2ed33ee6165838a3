#!/usr/bin/env bash
# Builds the AppImage of the program from the release preset and checks it:
#
#   packaging/appimage/build-appimage.sh [BRAND_FILE]
#       ->  build/appimage/<slug>-<version>-x86_64.AppImage
#
# The AppDir holds the program as usr/bin/<slug> (stripped, package-kind marker "APP"), AppRun
# (a link to it), the desktop entry and the 256-pixel icon at its top (and .DirIcon), and under
# usr/share the same desktop entry, hicolor icons, AppStream metainfo and manual page as the
# Debian package (the brand's files of tools/brand/make_brand_files.py). WebKitGTK and GTK are
# not packed: they come from the system, whose graphics stack the engine's helper processes must
# match. The AppDir goes into a squashfs image behind the project's own runtime
# (packaging/appimage/runtime, tools/appimage/pack_appimage.py). Fails when the metainfo or the
# desktop entry do not validate.
#
#   QM_APPIMAGE_JOBS       build parallelism (default: number of cores)
#   QM_APPIMAGE_BUILD_DIR  the build folder (default build/release)
#   QM_APPIMAGE_OUT_DIR    where the image goes (default build/appimage)
#   QM_APPIMAGE_GPG_HOME   a gpg folder whose key signs the image (unsigned without it)
#   QM_APPIMAGE_KEY        which of its keys signs (when it holds more than one)
# Needs the packages of scripts/deps/appimage.list and deb-package.list (the validators).
set -euo pipefail
brand_file=""
[ "$#" -eq 0 ] || brand_file="$(realpath "$1")"
cd "$(dirname "$0")/../.."
umask 022

jobs="${QM_APPIMAGE_JOBS:-$(nproc)}"
release="${QM_APPIMAGE_BUILD_DIR:-build/release}"
out="${QM_APPIMAGE_OUT_DIR:-build/appimage}"

cmake --preset release -B "$release" -DQM_BRAND_FILE="$brand_file" >/dev/null
cmake --build "$release" -j "$jobs" \
  --target quillmere stamp-package-kind quillmere_icon_files appimage-runtime

# QM_PRODUCT_NAME, QM_SLUG, QM_IDENTIFIER, QM_VERSION, QM_ICON_DIR
# shellcheck source=/dev/null
source "$release/brand/brand.env"
brand="$release/brand/deb"
slug="$QM_SLUG"
identifier="$QM_IDENTIFIER"
epoch="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH="$epoch"
release_date="$(date -u -d "@$epoch" +%Y-%m-%d)"

mkdir -p "$out"
work="$out/work"
rm -rf "$work"
appdir="$work/AppDir"
mkdir -p "$appdir/usr/bin" "$appdir/usr/share/applications" "$appdir/usr/share/metainfo" \
  "$appdir/usr/share/man/man1"

program="$appdir/usr/bin/$slug"
install -m 0755 "$release/src/$slug" "$program"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
"$release/host-tools/stamp-package-kind" "$program" APP
ln -s "usr/bin/$slug" "$appdir/AppRun"

sed -e "s/@RELEASE_DATE@/$release_date/g" "$brand/app.metainfo.xml" \
  >"$appdir/usr/share/metainfo/$identifier.metainfo.xml"
install -m 0644 "$brand/app.desktop" "$appdir/usr/share/applications/$identifier.desktop"
ln -s "usr/share/applications/$identifier.desktop" "$appdir/$identifier.desktop"
for size in 32 128 256; do
  source="$QM_ICON_DIR/${size}x${size}.png"
  [ "$size" = 256 ] && source="$QM_ICON_DIR/128x128@2x.png"
  install -D -m 0644 "$source" "$appdir/usr/share/icons/hicolor/${size}x${size}/apps/$identifier.png"
done
ln -s "usr/share/icons/hicolor/256x256/apps/$identifier.png" "$appdir/$identifier.png"
ln -s "$identifier.png" "$appdir/.DirIcon"
install -m 0644 "$brand/manual-page.1" "$appdir/usr/share/man/man1/$slug.1"
gzip -9n "$appdir/usr/share/man/man1/$slug.1"
find "$appdir" -exec touch --no-dereference --date="@$epoch" {} +

desktop-file-validate "$appdir/usr/share/applications/$identifier.desktop"
appstreamcli validate --no-net --explain "$appdir/usr/share/metainfo/$identifier.metainfo.xml"

runtime="$work/runtime"
install -m 0755 "$release/packaging/appimage/runtime/appimage-runtime" "$runtime"
strip --strip-unneeded --remove-section=.comment "$runtime"
image="$out/$slug-$QM_VERSION-x86_64.AppImage"
rm -f "$out/$slug"-*.AppImage
/usr/bin/python3 tools/appimage/pack_appimage.py pack --runtime "$runtime" --appdir "$appdir" \
  --out "$image" ${QM_APPIMAGE_GPG_HOME:+--gpg-home "$QM_APPIMAGE_GPG_HOME"} \
  ${QM_APPIMAGE_KEY:+--key "$QM_APPIMAGE_KEY"}
rm -rf "$work"
echo "$image ($(stat -c %s "$image") bytes)"
