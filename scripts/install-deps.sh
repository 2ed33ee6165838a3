#!/usr/bin/env bash
# Installs, with apt-get, every Debian package named in scripts/deps/*.list that is not
# installed yet. Lists may hold comments (#) and several names per line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$here"/deps/*.list)
if [ "$#" -gt 0 ]; then lists=(); for l in "$@"; do lists+=("$here/deps/$l.list"); done; fi

wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
