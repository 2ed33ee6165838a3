#!/usr/bin/env bash
# Unpacks the Debian source package PACKAGE into DEST, for building a library for Windows that
# Debian does not package for mingw-w64. apt checks the downloaded files against the signed
# bookworm index; the system's own apt configuration is left untouched (the source index lives
# in a private folder next to DEST).
#
#   scripts/windows/debian-source.sh brotli build/debian-sources/brotli
set -euo pipefail
package="$1"
dest="$(realpath -m "$2")"
[ -e "$dest/debian/changelog" ] && exit 0

work="$(dirname "$dest")/.apt-$package"
rm -rf "$work" "$(dirname "$dest")/${package}"_*.orig.tar.*
mkdir -p "$work/lists/partial" "$work/download"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/sources.list"
apt_options=(-q -o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >/dev/null
(cd "$work/download" && apt-get "${apt_options[@]}" source --download-only "$package" >/dev/null)
rm -rf "$dest"
# The signature needs a keyring; the files' hashes were checked by apt against the signed index.
if ! (cd "$work" && dpkg-source -x download/"${package}"_*.dsc "$dest" >"$work/unpack.log" 2>&1); then
  cat "$work/unpack.log" >&2
  exit 1
fi
rm -rf "$work" "$(dirname "$dest")/${package}"_*.orig.tar.*
echo "unpacked Debian source package $package into $dest"
