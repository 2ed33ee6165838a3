#!/usr/bin/env bash
# Builds the Debian package of the program from the release preset and checks it:
#
#   packaging/build-deb.sh [BRAND_FILE]   ->  build/deb/<slug>_<version>_<arch>.deb
#
# Without a brand file the package is quillmere's own. The package holds /usr/bin/<slug>
# (stripped, package-kind marker "DEB"), its desktop entry, hicolor icons at 32, 128 and 256
# pixels, AppStream metainfo, a manual page, the copyright file and a changelog; its
# dependencies come from dpkg-shlibdeps; the brand's texts come from the files that configuring
# the build wrote (tools/brand/make_brand_files.py). Fails when lintian reports an error or
# warning, or when the metainfo or the desktop entry do not validate. A brand with an
# aptRepository also registers that repository: its key in
# /usr/share/keyrings/<slug>-archive-keyring.pgp and the source (a conffile) in
# /etc/apt/sources.list.d/<slug>.sources, whose Signed-By names that keyring.
#
#   QM_DEB_JOBS       build parallelism (default: number of cores)
#   QM_DEB_BUILD_DIR  the build folder (default build/release)
#   QM_DEB_OUT_DIR    where the package goes (default build/deb)
#   QM_DEB_APT_KEYRING  the apt repository's public key (OpenPGP, binary), for a brand with an
#                     aptRepository (scripts/package.sh exports it from --apt-gpg-home)
# Needs the packages of scripts/deps/deb-package.list (scripts/install-deps.sh deb-package).
set -euo pipefail
brand_file=""
[ "$#" -eq 0 ] || brand_file="$(realpath "$1")"
cd "$(dirname "$0")/.."
umask 022

jobs="${QM_DEB_JOBS:-$(nproc)}"
release="${QM_DEB_BUILD_DIR:-build/release}"
out="${QM_DEB_OUT_DIR:-build/deb}"
here=packaging/deb

cmake --preset release -B "$release" -DQM_BRAND_FILE="$brand_file" >/dev/null
cmake --build "$release" -j "$jobs" --target quillmere stamp-package-kind quillmere_icon_files

# QM_PRODUCT_NAME, QM_SLUG, QM_IDENTIFIER, QM_VERSION, QM_ICON_DIR
# shellcheck source=/dev/null
source "$release/brand/brand.env"
brand="$release/brand/deb"
slug="$QM_SLUG"
identifier="$QM_IDENTIFIER"
version="$QM_VERSION"
arch="$(dpkg --print-architecture)"
# Dates come from the last commit, so the same sources give the same package.
epoch="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH="$epoch"
release_date="$(date -u -d "@$epoch" +%Y-%m-%d)"
changelog_date="$(date -u -R -d "@$epoch")"
year="$(date -u -d "@$epoch" +%Y)"

mkdir -p "$out"
root="$out/root"
rm -rf "$root"
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/applications" \
  "$root/usr/share/metainfo" "$root/usr/share/man/man1" "$root/usr/share/doc/$slug"

# The build output stays as it is: the package gets a stamped copy.
program="$root/usr/bin/$slug"
install -m 0755 "$release/src/$slug" "$program"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
"$release/host-tools/stamp-package-kind" "$program" DEB

fill() {  # fill <template> <output>: replaces the fields that are known only now
  sed -e "s/@ARCH@/$arch/g" -e "s/@RELEASE_DATE@/$release_date/g" -e "s/@YEAR@/$year/g" \
    -e "s/@CHANGELOG_DATE@/$changelog_date/g" "$1" >"$2"
}

fill "$brand/app.desktop" "$root/usr/share/applications/$identifier.desktop"
fill "$brand/app.metainfo.xml" "$root/usr/share/metainfo/$identifier.metainfo.xml"
for size in 32 128 256; do
  source="$QM_ICON_DIR/${size}x${size}.png"
  [ "$size" = 256 ] && source="$QM_ICON_DIR/128x128@2x.png"
  install -D -m 0644 "$source" "$root/usr/share/icons/hicolor/${size}x${size}/apps/$identifier.png"
done
fill "$brand/manual-page.1" "$root/usr/share/man/man1/$slug.1"
gzip -9n "$root/usr/share/man/man1/$slug.1"
fill "$brand/copyright" "$root/usr/share/doc/$slug/copyright"
chmod 0644 "$root/usr/share/doc/$slug/copyright"
fill "$brand/changelog.in" "$root/usr/share/doc/$slug/changelog.gz.in"
gzip -9n <"$root/usr/share/doc/$slug/changelog.gz.in" >"$root/usr/share/doc/$slug/changelog.gz"
rm "$root/usr/share/doc/$slug/changelog.gz.in"

# The brand's own apt repository, checked with its own key only (never apt's global keys).
if [ -n "${QM_APT_REPOSITORY:-}" ]; then
  keyring="${QM_DEB_APT_KEYRING:-}"
  [ -f "$keyring" ] || { echo "build-deb.sh: the brand's aptRepository needs the repository's" \
    "public key in QM_DEB_APT_KEYRING (package.sh --apt-gpg-home)" >&2; exit 1; }
  keyring_path="/usr/share/keyrings/$slug-archive-keyring.pgp"
  install -D -m 0644 "$keyring" "$root$keyring_path"
  mkdir -p "$root/etc/apt/sources.list.d"
  cat >"$root/etc/apt/sources.list.d/$slug.sources" <<SOURCE
Types: deb
URIs: $QM_APT_REPOSITORY
Suites: stable
Components: main
Architectures: amd64
Signed-By: $keyring_path
SOURCE
  chmod 0644 "$root/etc/apt/sources.list.d/$slug.sources"
  echo "/etc/apt/sources.list.d/$slug.sources" >"$root/DEBIAN/conffiles"
fi

# dpkg-shlibdeps reads a source package's control file; give it a minimal one of its own.
shlibs_dir="$out/shlibs"
rm -rf "$shlibs_dir"
mkdir -p "$shlibs_dir/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$slug" "$slug" \
  >"$shlibs_dir/debian/control"
program_path="$(realpath "$program")"
depends="$(cd "$shlibs_dir" && dpkg-shlibdeps -O "$program_path" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')"
rm -rf "$shlibs_dir"
[ -n "$depends" ] || { echo "build-deb.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

installed_size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
sed -e "s/@ARCH@/$arch/g" -e "s/@DEPENDS@/$depends/" \
  -e "s/@INSTALLED_SIZE@/$installed_size/" "$brand/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
find "$root" -exec touch --no-dereference --date="@$epoch" {} +

package="$out/${slug}_${version}_${arch}.deb"
rm -f "$out/${slug}"_*.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
rm -rf "$root"

check_dir="$(mktemp -d)"
trap 'rm -rf "$check_dir"' EXIT
dpkg-deb -x "$package" "$check_dir"
desktop-file-validate "$check_dir/usr/share/applications/$identifier.desktop"
appstreamcli validate --no-net --explain "$check_dir/usr/share/metainfo/$identifier.metainfo.xml"
lintian --fail-on error,warning --suppress-tags-from-file "$here/lintian-accepted-tags" \
  "$package"

echo "$package ($(stat -c %s "$package") bytes)"
