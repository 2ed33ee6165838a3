#!/usr/bin/env bash
# Ships the program: the Linux program in its Debian package and the Windows program in its
# installer, both carrying the brand of BRAND_FILE (without one, quillmere's own).
#
#   ./scripts/package.sh [BRAND_FILE] [--update-key KEY [--update-key KEY2]]
#                        [--previous-feed FEED] [--rollout PERCENT]
#
# Installs the Debian packages it needs, builds the shipped Linux program (preset "release")
# and its package (packaging/build-deb.sh), then the shipped Windows program (preset
# "windows-release", cross-built with mingw-w64) and its NSIS installer, and leaves exactly
#   dist/<slug>_<version>_amd64.deb  and  dist/<slug>-<version>-setup.exe
# printing their paths and sizes. With --update-key (the publisher's PEM private key of the
# brand's updates.publicKeys, kept outside this checkout; two during a key rotation) it also
# writes dist/update/<channel>.json, the signed feed offering the installer: its serial is the
# time, or one more than that of --previous-feed. The installer's address in the feed is the
# feed's address with update/<channel>.json replaced by the installer's name, so dist/ is copied
# to the server as it is. The brand file is checked when the Linux build is configured,
# before anything is built; a broken rule stops the script with a message naming the field and
# the rule, and dist/ stays empty. Builds go to build/package-linux and build/package-windows,
# reused by the next run (beside build/release and build/windows-release, so the compiler cache
# serves both).
#
#   QM_DIST_DIR  where the two files go (default dist)
#   QM_JOBS      build parallelism (default: number of cores)
#   QM_HOST_TOOLS_DIR  the native generators to run in the Windows build (default: built here)
set -euo pipefail
brand_file=""
feed_args=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --update-key) feed_args+=(--key "$(realpath "$2")"); shift 2 ;;
    --previous-feed)
      # A copy: the previous feed may well be in dist/, which is emptied below.
      [ -f "$2" ] || { echo "package.sh: no previous feed $2" >&2; exit 1; }
      previous_feed="$(mktemp)"
      trap 'rm -f "$previous_feed"' EXIT
      cp "$2" "$previous_feed"
      feed_args+=(--previous-feed "$previous_feed")
      shift 2 ;;
    --rollout) feed_args+=(--rollout "$2"); shift 2 ;;
    *)
      [ -z "$brand_file" ] && [ -f "$1" ] || { echo "package.sh: no brand file $1" >&2; exit 1; }
      brand_file="$(realpath "$1")"
      shift ;;
  esac
done
if [ "${#feed_args[@]}" -gt 0 ] && [[ " ${feed_args[*]} " != *" --key "* ]]; then
  echo "package.sh: --previous-feed and --rollout need --update-key" >&2
  exit 1
fi
cd "$(dirname "$0")/.."
dist="${QM_DIST_DIR:-dist}"
jobs="${QM_JOBS:-$(nproc)}"
linux_build=build/package-linux
windows_build=build/package-windows

# Only this run's two files are left in dist/, and only once both are made.
mkdir -p "$dist"
find "$dist" -mindepth 1 -delete

./scripts/install-deps.sh build deb-package icons windows

QM_DEB_JOBS="$jobs" QM_DEB_BUILD_DIR="$linux_build" QM_DEB_OUT_DIR=build/package-deb \
  ./packaging/build-deb.sh ${brand_file:+"$brand_file"}
# shellcheck source=/dev/null
source "$linux_build/brand/brand.env"
deb="build/package-deb/${QM_SLUG}_${QM_VERSION}_$(dpkg --print-architecture).deb"

# The Windows build runs the generators built natively (preset host-tools, or those of an
# existing native build named by QM_HOST_TOOLS_DIR) and decodes with Brotli, libpng and zlib
# built from Debian's source packages.
host_tools="${QM_HOST_TOOLS_DIR:-}"
if [ -z "$host_tools" ]; then
  cmake --preset host-tools >/dev/null
  cmake --build --preset host-tools -j "$jobs"
  host_tools="$PWD/build/host-tools/host-tools"
fi
for package in brotli libpng1.6 zlib; do
  ./scripts/windows/debian-source.sh "$package" "build/debian-sources/$package"
done
cmake --preset windows-release -B "$windows_build" -DQM_BRAND_FILE="$brand_file" \
  -DQM_HOST_TOOLS_DIR="$host_tools" >/dev/null
cmake --build "$windows_build" -j "$jobs" --target quillmere_installer
installer="$windows_build/packaging/windows/${QM_SLUG}-${QM_VERSION}-setup.exe"

cp "$deb" "$installer" "$dist/"
for file in "$dist/$(basename "$deb")" "$dist/$(basename "$installer")"; do
  echo "$file $(stat -c %s "$file") bytes"
done
if [ "${#feed_args[@]}" -gt 0 ]; then
  ./tools/update-feed/feed-for-installer.sh "$linux_build/brand/brand.env" \
    "$dist/$(basename "$installer")" "$dist" "${feed_args[@]}"
fi
