#!/usr/bin/env bash
# Re-signs a published update feed with another roll-out percentage (0 stops a roll-out, 100
# offers the release to every install) and a fresh expiry; the release it offers stays the same
# and the feed gets the next serial, so installs that saw the old one take the new one.
#
#   ./scripts/update-feed.sh --key KEY [--key KEY2] --rollout PERCENT [--feed FEED] [--out FEED]
#                            [--expires-days DAYS]
#
# KEY is the publisher's PEM private key (kept outside this checkout); give two during a key
# rotation, so the feed carries both signatures. FEED defaults to dist/update/stable.json and is
# rewritten in place unless --out names another file. Copy the result to the server.
set -euo pipefail
cd "$(dirname "$0")/.."
feed=dist/update/stable.json
out=""
args=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --feed) feed="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --key | --rollout | --expires-days) args+=("$1" "$2"); shift 2 ;;
    *) echo "update-feed.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
exec python3 tools/update-feed/update_feed.py resign --feed "$feed" --out "${out:-$feed}" \
  "${args[@]}"
