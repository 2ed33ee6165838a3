#!/usr/bin/env bash
# Start-up speed and weight of quillmere next to the bare engine (a minimal WebKitGTK program
# that loads the same address), measured side by side in one run on a virtual display.
#
#   bench/startup/run.sh PEERS_DIR [bench.py options...]
#
# PEERS_DIR is the peer start-up harness (bench.py, build.sh, engine-floor.c, launcher.c and
# its loopback app server on 127.0.0.1:8765); it lies outside this repository. Extra options go
# to bench.py, e.g. --rounds 5 or --env WEBKIT_DISABLE_COMPOSITING_MODE=1. Needs root (the
# harness runs in a private network namespace and a cpuacct cgroup). Not run by CI.
#
# For each peer: time from process start to the app's first request and to its load event, and
# the proportional memory (PSS) of the whole process tree once loaded; medians of interleaved
# rounds, with the ratio to the engine floor. Also prints the stripped executable's size.
set -euo pipefail
if [ "$#" -lt 1 ] || [ ! -f "$1/bench.py" ]; then
  echo "usage: $0 PEERS_DIR [bench.py options...]   (PEERS_DIR holds bench.py)" >&2
  exit 2
fi
peers="$(cd "$1" && pwd)"
shift
cd "$(dirname "$0")/../.."
root="$(pwd)"

cmake --preset bench >/dev/null
cmake --build --preset bench --target quillmere
binary="$(find "$root/build/bench" -name quillmere -type f -perm -u+x -print -quit)"
stripped="$root/build/bench/quillmere.stripped"
strip -o "$stripped" "$binary"

# The harness's own programs (engine floor, launcher) are built into our build folder, so the
# harness folder may stay read-only.
export PEERBENCH_BUILD="$root/build/bench/peers"
sh "$peers/build.sh" >/dev/null

echo "stripped quillmere: $(stat -c %s "$stripped") bytes"
/usr/bin/python3 "$peers/bench.py" --peers floor --peer "quillmere=$stripped" \
  --out "$root/build/bench/startup-$(date +%Y%m%d-%H%M%S).json" "$@"
