#!/usr/bin/env bash
# Ships the program: the Linux program in its Debian package, its rpm package and its AppImage,
# and the Windows program in its installer, all carrying the brand of BRAND_FILE (without one,
# quillmere's own).
#
#   ./scripts/package.sh [SIGNING OPTIONS] [APT OPTIONS] [RPM AND APPIMAGE OPTIONS]
#                        [UPDATE OPTIONS] [BRAND_FILE]
#
# Installs the Debian packages it needs, builds the shipped Linux program (preset "release")
# and its packages (packaging/build-deb.sh, packaging/rpm/build-rpm.sh,
# packaging/appimage/build-appimage.sh), then the shipped Windows program (preset
# "windows-release", cross-built with mingw-w64), its NSIS installer and its .msi (wixl; both
# per user, or per machine for a brand's "windowsInstallScope": "machine"), and leaves exactly
#   dist/<slug>_<version>_amd64.deb, dist/<slug>-<version>-1.x86_64.rpm,
#   dist/<slug>-<version>-x86_64.AppImage, dist/<slug>-<version>-setup.exe  and
#   dist/<slug>-<version>.msi
# (and dist/apt/, dist/rpm/ for a brand with an apt or rpm repository), printing their paths
# and sizes; a brand's "packageKinds" picks fewer. With
# --update-key (the publisher's PEM private key of the brand's updates.publicKeys, kept outside
# this checkout; two during a key rotation) it also writes dist/update/<channel>.json, the signed
# feed offering the NSIS installer, the .msi and the AppImage built, each for the copies its
# kind installed: its serial is the time, or one more than that of --previous-feed
# (--rollout PERCENT sets its roll-out). Each installer's address in the feed is the feed's
# address with update/<channel>.json replaced by that installer's name, so dist/ is copied to the
# server as it is. The brand file is checked when the Linux build is configured,
# before anything is built; a broken rule stops the script with a message naming the field and
# the rule, and dist/ stays empty. Builds go to build/package-linux and build/package-windows,
# reused by the next run (beside build/release and build/windows-release, so the compiler cache
# serves both).
#
# Signing the Windows program, runtime-setup.exe, the uninstaller and both installers
# (Authenticode; each file is verified against the certificate's chain and its signer printed),
# with one of:
#   --sign-pkcs11-module SO --sign-key PKCS11_URI --sign-cert CERT_FILE [--sign-pin-file FILE]
#                       a key on a token or HSM; without a PIN file the PIN is QM_SIGN_PIN
#   --sign-pkcs12 FILE [--sign-password-file FILE]
#                       a key file; without a password file the password is QM_SIGN_PASSWORD
#   --sign-command CMD [--sign-cert CERT_FILE]
#                       the company's own tool, run with the path of the file to sign in place;
#                       the certificate file, when given, is the chain to verify against
# and optionally --timestamp-url URL (an RFC 3161 time-stamping service). Without them the
# files are unsigned, as the build makes them. Options are checked before anything is built;
# a wrong one stops the script with one line naming it, and dist/ stays empty. Nothing of them
# is written to build/ or dist/ (scripts/windows/sign-file.sh gets them in its environment).
#
# A brand with an "aptRepository" is also published as a signed apt repository, dist/apt/, to
# copy to that address (tools/apt/publish_apt_repository.py), and its package registers it:
#   --apt-gpg-home DIR   the gpg folder holding the repository's signing key (needed then)
#   --apt-key ID         which of its keys signs (needed when it holds more than one)
#   --apt-repo DIR       the repository published before (outside dist/): its packages stay
#   --apt-valid-days N   days until apt refuses the repository unless published again (28)
#
# The .rpm and the AppImage (scripts/linux-package-options.sh):
#   --rpm-gpg-home DIR   signs the .rpm; for a brand with an "rpmRepository" (needed then) also
#                        publishes it as a signed rpm repository, dist/rpm/
#                        (tools/rpm/publish_rpm_repository.py), and the package registers it
#   --rpm-key ID         which of its keys signs (needed when it holds more than one)
#   --rpm-repo DIR       the rpm repository published before (outside dist/): its packages stay
#   --appimage-gpg-home DIR, --appimage-key ID   sign the AppImage the same way
#
#   QM_DIST_DIR  where the files go (default dist)
#   QM_JOBS      build parallelism (default: number of cores)
#   QM_HOST_TOOLS_DIR  the native generators to run in the Windows build (default: built here)
set -euo pipefail
brand_file=""
declare -A option=()
feed_args=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --sign-pkcs11-module | --sign-key | --sign-cert | --sign-pin-file | --sign-pkcs12 | \
      --sign-password-file | --sign-command | --timestamp-url | --apt-gpg-home | --apt-key | \
      --apt-repo | --apt-valid-days | --rpm-gpg-home | --rpm-key | --rpm-repo | \
      --appimage-gpg-home | --appimage-key)
      [ "$#" -ge 2 ] || { echo "package.sh: $1 needs a value" >&2; exit 1; }
      option["$1"]="$2"
      shift 2
      ;;
    --update-key | --previous-feed | --rollout)
      [ "$#" -ge 2 ] || { echo "package.sh: $1 needs a value" >&2; exit 1; }
      case "$1" in
        --update-key) feed_args+=(--key "$(realpath "$2")") ;;
        --previous-feed)
          # A copy: the previous feed may well be in dist/, which is emptied below.
          [ -f "$2" ] || { echo "package.sh: no previous feed $2" >&2; exit 1; }
          previous_feed="$(mktemp)"
          trap 'rm -f "$previous_feed"' EXIT
          cp "$2" "$previous_feed"
          feed_args+=(--previous-feed "$previous_feed")
          ;;
        --rollout) feed_args+=(--rollout "$2") ;;
      esac
      shift 2
      ;;
    -*) echo "package.sh: unknown option $1" >&2; exit 1 ;;
    *)
      [ -z "$brand_file" ] || { echo "package.sh: more than one brand file" >&2; exit 1; }
      [ -f "$1" ] || { echo "package.sh: no brand file $1" >&2; exit 1; }
      brand_file="$(realpath "$1")"
      shift
      ;;
  esac
done
if [ "${#feed_args[@]}" -gt 0 ] && [[ " ${feed_args[*]} " != *" --key "* ]]; then
  echo "package.sh: --previous-feed and --rollout need --update-key" >&2
  exit 1
fi
# Paths given are relative to where the script was called from.
for name in --sign-pkcs11-module --sign-cert --sign-pin-file --sign-pkcs12 \
  --sign-password-file --apt-gpg-home --apt-repo --rpm-gpg-home --rpm-repo --appimage-gpg-home; do
  [ -z "${option[$name]:-}" ] || option[$name]="$(realpath -m -- "${option[$name]}")"
done
cd "$(dirname "$0")/.."
dist="${QM_DIST_DIR:-dist}"
jobs="${QM_JOBS:-$(nproc)}"
linux_build=build/package-linux
windows_build=build/package-windows

# Only this run's files are left in dist/, and only once all are made.
mkdir -p "$dist"
# An earlier repository to publish beside must survive the emptying of dist/.
if [ -n "${option[--apt-repo]:-}" ] &&
  [[ "${option[--apt-repo]}/" == "$(realpath "$dist")/"* ]]; then
  echo "package.sh: --apt-repo: ${option[--apt-repo]} is inside $dist, which is emptied first;" \
    "give a copy kept elsewhere" >&2
  exit 1
fi
if [ -n "${option[--rpm-repo]:-}" ] &&
  [[ "${option[--rpm-repo]}/" == "$(realpath "$dist")/"* ]]; then
  echo "package.sh: --rpm-repo: ${option[--rpm-repo]} is inside $dist, which is emptied first;" \
    "give a copy kept elsewhere" >&2
  exit 1
fi
find "$dist" -mindepth 1 -delete

# shellcheck source=scripts/windows/signing-options.sh
source scripts/windows/signing-options.sh
check_signing_options
# shellcheck source=scripts/apt-options.sh
source scripts/apt-options.sh
check_apt_options
# shellcheck source=scripts/linux-package-options.sh
source scripts/linux-package-options.sh
check_linux_package_options

./scripts/install-deps.sh build deb-package rpm-package appimage icons windows signing

# Configuring checks the brand file and writes its values, before anything is built.
cmake --preset release -B "$linux_build" -DQM_BRAND_FILE="$brand_file" >/dev/null
# shellcheck source=/dev/null
source "$linux_build/brand/brand.env"
check_apt_brand
check_rpm_brand
# The kinds of package the brand asks for ("packageKinds"; all by default).
wants() { [[ " $QM_PACKAGE_KINDS " == *" $1 "* ]]; }
made=()
apt_build=build/package-apt
publish=(/usr/bin/python3 tools/apt/publish_apt_repository.py
  --gpg-home "${option[--apt-gpg-home]:-}" ${option[--apt-key]:+--key "${option[--apt-key]}"})
# The package carries the repository's public key.
if [ -n "${option[--apt-gpg-home]:-}" ]; then
  rm -rf "$apt_build"
  mkdir -p "$apt_build"
  "${publish[@]}" --export-key "$apt_build/keyring.pgp"
  export QM_DEB_APT_KEYRING="$PWD/$apt_build/keyring.pgp"
fi

deb="build/package-deb/${QM_SLUG}_${QM_VERSION}_$(dpkg --print-architecture).deb"
if wants deb; then
  QM_DEB_JOBS="$jobs" QM_DEB_BUILD_DIR="$linux_build" QM_DEB_OUT_DIR=build/package-deb \
    ./packaging/build-deb.sh ${brand_file:+"$brand_file"}
  made+=("$deb")
fi
rpm="build/package-rpm/$QM_SLUG-$QM_VERSION-1.x86_64.rpm"
if wants rpm; then
  QM_RPM_JOBS="$jobs" QM_RPM_BUILD_DIR="$linux_build" QM_RPM_OUT_DIR=build/package-rpm \
    QM_RPM_GPG_HOME="${option[--rpm-gpg-home]:-}" QM_RPM_KEY="${option[--rpm-key]:-}" \
    ./packaging/rpm/build-rpm.sh ${brand_file:+"$brand_file"}
  made+=("$rpm")
fi
if wants appimage; then
  QM_APPIMAGE_JOBS="$jobs" QM_APPIMAGE_BUILD_DIR="$linux_build" \
    QM_APPIMAGE_OUT_DIR=build/package-appimage \
    QM_APPIMAGE_GPG_HOME="${option[--appimage-gpg-home]:-}" \
    QM_APPIMAGE_KEY="${option[--appimage-key]:-}" \
    ./packaging/appimage/build-appimage.sh ${brand_file:+"$brand_file"}
  made+=("build/package-appimage/$QM_SLUG-$QM_VERSION-x86_64.AppImage")
fi

if wants nsis || wants msi; then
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
  signer=""
  [ -z "${QM_SIGNING_METHOD:-}" ] || signer="$PWD/scripts/windows/sign-file.sh"
  cmake --preset windows-release -B "$windows_build" -DQM_BRAND_FILE="$brand_file" \
    -DQM_HOST_TOOLS_DIR="$host_tools" -DQM_WINDOWS_SIGNER="$signer" >/dev/null
  installer="$windows_build/packaging/windows/${QM_SLUG}-${QM_VERSION}-setup.exe"
  msi="$windows_build/packaging/windows/msi/${QM_SLUG}-${QM_VERSION}.msi"
  # A signed installer is always packed anew: the key may differ from the last run's.
  [ -z "$signer" ] || rm -f "$installer" "$msi"
  windows_targets=()
  ! wants nsis || windows_targets+=(quillmere_installer)
  ! wants msi || windows_targets+=(quillmere_msi)
  cmake --build "$windows_build" -j "$jobs" --target "${windows_targets[@]}"
  [ -n "$signer" ] ||
    echo "package.sh: the Windows program, uninstaller and installers are unsigned" \
      "(no signing options)"
fi

# The brand's apt repository: this package beside those of --apt-repo, signed.
if [ -n "${option[--apt-gpg-home]:-}" ] && wants deb; then
  "${publish[@]}" --out "$apt_build/apt" --deb "$deb" --slug "$QM_SLUG" --origin "$QM_PUBLISHER" \
    ${option[--apt-repo]:+--from "${option[--apt-repo]}"} \
    ${option[--apt-valid-days]:+--valid-days "${option[--apt-valid-days]}"}
fi

# The brand's rpm repository: this package beside those of --rpm-repo, signed.
if [ -n "${QM_RPM_REPOSITORY:-}" ] && wants rpm; then
  rm -rf build/package-rpm/rpm
  /usr/bin/python3 tools/rpm/publish_rpm_repository.py --out build/package-rpm/rpm --rpm "$rpm" \
    --gpg-home "${option[--rpm-gpg-home]}" --slug "$QM_SLUG" \
    ${option[--rpm-key]:+--key "${option[--rpm-key]}"} \
    ${option[--rpm-repo]:+--from "${option[--rpm-repo]}"}
fi

! wants nsis || made+=("$installer")
! wants msi || made+=("$msi")
cp "${made[@]}" "$dist/"
[ -z "${option[--apt-gpg-home]:-}" ] || ! wants deb || cp -r "$apt_build/apt" "$dist/"
[ -z "${QM_RPM_REPOSITORY:-}" ] || ! wants rpm || cp -r build/package-rpm/rpm "$dist/"
for file in "${made[@]}"; do
  echo "$dist/$(basename "$file") $(stat -c %s "$dist/$(basename "$file")") bytes"
done
# The feed names the installer of each kind that updates itself and was built this time.
feed_installers=()
! wants nsis || feed_installers+=("nsis=$dist/$(basename "$installer")")
! wants msi || feed_installers+=("msi=$dist/$(basename "$msi")")
! wants appimage || feed_installers+=("appimage=$dist/$QM_SLUG-$QM_VERSION-x86_64.AppImage")
if [ "${#feed_args[@]}" -gt 0 ] && [ "${#feed_installers[@]}" -gt 0 ]; then
  ./tools/update-feed/feed-for-installer.sh "$linux_build/brand/brand.env" "$dist" \
    "${feed_installers[@]}" "${feed_args[@]}"
fi
