#!/usr/bin/env bash
# Builds the rpm package of the program from the release preset and checks it:
#
#   packaging/rpm/build-rpm.sh [BRAND_FILE]   ->  build/rpm/<slug>-<version>-1.x86_64.rpm
#
# The package holds the same files as the Debian package (packaging/build-deb.sh), in the same
# places: /usr/bin/<slug> (stripped, package-kind marker "RPM"), its desktop entry, hicolor
# icons, AppStream metainfo, manual page, and the copyright file as its licence. rpmbuild
# writes it from the spec the brand gives (packaging/rpm/package.spec.in); its dependencies
# are the program's shared-library needs, as rpm's ELF dependency generator finds them, so it
# installs wherever those libraries are packaged (Fedora, RHEL and openSUSE's WebKitGTK 4.1 and
# GTK 3). Fails when rpmlint reports an error or a warning not accepted in
# packaging/rpm/rpmlint.toml (each with its reason), or when the metainfo or the desktop entry do
# not validate.
#
# With QM_RPM_GPG_HOME (a gpg folder; QM_RPM_KEY picks its key when it holds several) the
# package is signed with rpmsign. A brand with an rpmRepository needs it: the package then also
# registers that repository, with /etc/yum.repos.d/<slug>.repo (gpgcheck=1, repo_gpgcheck=1, a
# config file the user's changes survive) and its public key in
# /etc/pki/rpm-gpg/RPM-GPG-KEY-<slug>.
#
#   QM_RPM_JOBS       build parallelism (default: number of cores)
#   QM_RPM_BUILD_DIR  the build folder (default build/release)
#   QM_RPM_OUT_DIR    where the package goes (default build/rpm)
# Needs the packages of scripts/deps/rpm-package.list and deb-package.list (the validators).
set -euo pipefail
brand_file=""
[ "$#" -eq 0 ] || brand_file="$(realpath "$1")"
cd "$(dirname "$0")/../.."
umask 022

jobs="${QM_RPM_JOBS:-$(nproc)}"
release="${QM_RPM_BUILD_DIR:-build/release}"
out="${QM_RPM_OUT_DIR:-build/rpm}"
here=packaging/rpm

cmake --preset release -B "$release" -DQM_BRAND_FILE="$brand_file" >/dev/null
cmake --build "$release" -j "$jobs" --target quillmere stamp-package-kind quillmere_icon_files

# QM_PRODUCT_NAME, QM_SLUG, QM_IDENTIFIER, QM_VERSION, QM_ICON_DIR, QM_RPM_REPOSITORY
# shellcheck source=/dev/null
source "$release/brand/brand.env"
brand="$release/brand/deb"
slug="$QM_SLUG"
identifier="$QM_IDENTIFIER"
gpg_home="${QM_RPM_GPG_HOME:-}"
if [ -n "$QM_RPM_REPOSITORY" ] && [ -z "$gpg_home" ]; then
  echo "build-rpm.sh: the brand's rpmRepository needs the repository's gpg key in" \
    "QM_RPM_GPG_HOME (package.sh --rpm-gpg-home)" >&2
  exit 1
fi
epoch="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH="$epoch"
release_date="$(date -u -d "@$epoch" +%Y-%m-%d)"
year="$(date -u -d "@$epoch" +%Y)"

mkdir -p "$out"
work="$out/work"
rm -rf "$work"
root="$work/staging"
mkdir -p "$root/usr/bin" "$root/usr/share/applications" "$root/usr/share/metainfo" \
  "$root/usr/share/man/man1" "$root/usr/share/licenses/$slug"

program="$root/usr/bin/$slug"
install -m 0755 "$release/src/$slug" "$program"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
"$release/host-tools/stamp-package-kind" "$program" RPM

fill() {  # fill <template> <output>: replaces the fields that are known only now
  sed -e "s/@RELEASE_DATE@/$release_date/g" -e "s/@YEAR@/$year/g" "$1" >"$2"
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
fill "$brand/copyright" "$root/usr/share/licenses/$slug/copyright"

signing=()
if [ -n "$gpg_home" ]; then
  fingerprint="$(/usr/bin/python3 tools/rpm/publish_rpm_repository.py --gpg-home "$gpg_home" \
    ${QM_RPM_KEY:+--key "$QM_RPM_KEY"} --fingerprint)"
  signing=(--define "_gpg_path $gpg_home" --define "_gpg_name $fingerprint"
    --define "__gpg $(command -v gpg)")
fi
# The brand's own repository, checked with its own key.
repository=0
if [ -n "$QM_RPM_REPOSITORY" ]; then
  repository=1
  mkdir -p "$root/etc/yum.repos.d" "$root/etc/pki/rpm-gpg"
  gpg --homedir "$gpg_home" --batch --quiet --armor --export "$fingerprint" \
    >"$root/etc/pki/rpm-gpg/RPM-GPG-KEY-$slug"
  cat >"$root/etc/yum.repos.d/$slug.repo" <<REPO
[$slug]
name=$QM_PRODUCT_NAME
baseurl=$QM_RPM_REPOSITORY
enabled=1
gpgcheck=1
repo_gpgcheck=1
gpgkey=file:///etc/pki/rpm-gpg/RPM-GPG-KEY-$slug
REPO
fi
find "$root" -exec touch --no-dereference --date="@$epoch" {} +

changelog_date="$(LC_ALL=C date -u -d "@$epoch" "+%a %b %d %Y")"
sed -e "s/@CHANGELOG_DATE@/$changelog_date/g" -e "s/@REPOSITORY@/$repository/g" \
  "$release/brand/rpm/package.spec" >"$work/$slug.spec"
package="$out/$slug-$QM_VERSION-1.x86_64.rpm"
rm -f "$out/$slug"-*.rpm
rpmbuild -bb --quiet --target x86_64 \
  --define "_topdir $PWD/$work/top" --define "staging $PWD/$root" \
  --define "_rpmdir $PWD/$work/rpms" --define "_build_name_fmt %%{NAME}-%%{VERSION}-%%{RELEASE}.%%{ARCH}.rpm" \
  --define "use_source_date_epoch_as_buildtime 1" --define "clamp_mtime_to_source_date_epoch 1" \
  --define "_buildhost reproducible" "$work/$slug.spec" >"$work/rpmbuild.log" 2>&1 ||
  { cat "$work/rpmbuild.log" >&2; exit 1; }
mv "$work/rpms/$(basename "$package")" "$package"

check_dir="$work/check"
mkdir -p "$check_dir"
(cd "$check_dir" && rpm2cpio "$OLDPWD/$package" | cpio -idm --quiet)
desktop-file-validate "$check_dir/usr/share/applications/$identifier.desktop"
appstreamcli validate --no-net --explain "$check_dir/usr/share/metainfo/$identifier.metainfo.xml"
# rpmlint checks the package before it is signed: it would check a signature against the keys
# of this machine's rpm database, which never holds the publisher's (rpm -K checks it, with
# the key, where the package is installed).
rpmlint --config "$here/rpmlint.toml" --rpmlintrc "$here/rpmlint-unsigned" "$package" \
  >"$work/rpmlint.log" 2>&1 || true
if ! grep -q " 0 errors, 0 warnings" "$work/rpmlint.log"; then
  cat "$work/rpmlint.log" >&2
  echo "build-rpm.sh: rpmlint found problems in $package" >&2
  exit 1
fi
if [ -n "$gpg_home" ]; then
  GPG_TTY="" rpmsign --addsign "${signing[@]}" "$package" >/dev/null 2>"$work/rpmsign.log" ||
    { cat "$work/rpmsign.log" >&2; exit 1; }
fi
rm -rf "$work"

echo "$package ($(stat -c %s "$package") bytes)"
