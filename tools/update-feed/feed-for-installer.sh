#!/usr/bin/env bash
# Writes DIST/update/<channel>.json, the signed feed offering the installers given, one per
# package kind (nsis, msi, appimage), for the brand whose brand.env (written when the build was
# configured) is given; used by scripts/package.sh.
#
#   feed-for-installer.sh BRAND_ENV DIST KIND=INSTALLER [KIND=INSTALLER...] --key KEY
#                         [--key KEY2] [--previous-feed FEED] [--rollout PERCENT]
#
# Each installer's address is the brand's feed address with update/<channel>.json replaced by
# the installer's file name: DIST is copied to the server as it is. Only keys among the brand's
# updates.publicKeys are taken.
set -euo pipefail
brand_env="$1" dist="$2"
shift 2
# shellcheck source=/dev/null
source "$brand_env"
if [ -z "${QM_UPDATE_FEED_URL:-}" ]; then
  echo "package.sh: --update-key given, but the brand file has no \"updates\" field" >&2
  exit 1
fi
installers=()
while [ "$#" -gt 0 ] && [[ "$1" == *=* ]]; do
  kind="${1%%=*}" installer="${1#*=}"
  url="$(python3 -c 'import sys, urllib.parse; print(urllib.parse.urljoin(sys.argv[1], "../" + sys.argv[2]))' \
    "$QM_UPDATE_FEED_URL" "$(basename "$installer")")"
  installers+=(--kind-installer "$kind" "$installer" "$url")
  shift
done
if [ "${#installers[@]}" -eq 0 ]; then
  echo "feed-for-installer.sh: no KIND=INSTALLER given" >&2
  exit 1
fi
exec python3 "$(dirname "$0")/update_feed.py" write --product "$QM_IDENTIFIER" \
  --channel "$QM_UPDATE_CHANNEL" --version "$QM_VERSION" "${installers[@]}" \
  --trusted "$QM_UPDATE_PUBLIC_KEYS" --out "$dist/update/$QM_UPDATE_CHANNEL.json" "$@"
