#!/usr/bin/env bash
# Builds quillmere pointed at the bundled demo hosted app, serves that app on loopback and
# starts the program against it.
#
# With a display (DISPLAY set) the window stays until you close it. Without one, the program
# runs on a virtual display (Xvfb): the script waits until the demo app has loaded in the
# window, writes a screenshot, prints where it is, and closes the program.
#
# Stops only the processes it started, by their process ids.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

./scripts/install-deps.sh
cmake --preset demo >/dev/null
cmake --build --preset demo --target quillmere

port=47630
work="$(mktemp -d)"
server_pid="" xvfb_pid="" program_pid="" bus_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && ./scripts/e2e-services.sh stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

python3 demo/serve.py --port "$port" --loaded "$work/loaded" >"$work/server.log" 2>&1 &
server_pid=$!

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  eval "$(./scripts/e2e-services.sh start)"
  xvfb_pid="$QM_XVFB_PID"
  echo "no display: running on the virtual display $DISPLAY"
fi

binary="$(find "$root/build/demo" -name quillmere -type f -perm -u+x -print -quit)"
if [ -z "$binary" ]; then
  echo "no quillmere executable under build/demo" >&2
  exit 1
fi

# A desktop session has its own bus; on the bare virtual display, give the program a private one
# that offers no services to start.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  sed "s|SOCKET_PATH|$work/bus|" scripts/private-session-bus.conf >"$work/bus.conf"
  dbus-daemon --nofork --config-file="$work/bus.conf" --print-address=3 3>"$work/bus-address" \
    2>"$work/bus.log" &
  bus_pid=$!
  for _ in $(seq 100); do [ -s "$work/bus-address" ] && break; sleep 0.05; done
  DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus-address")"
  export DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
fi

echo "starting quillmere against the demo app at http://127.0.0.1:$port"
"$binary" &
program_pid=$!

if [ "$headless" -eq 0 ]; then
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
  exit "$status"
fi

for _ in $(seq 600); do
  [ -e "$work/loaded" ] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "quillmere ended before the demo app loaded" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -e "$work/loaded" ]; then
  echo "the demo app did not load within 60 s" >&2
  exit 1
fi
# The first frames of the loaded app take a moment to reach the screen (software rendering):
# take screenshots until one shows more than a blank page's few colours.
shot="$root/build/demo/demo-screenshot.png"
for _ in $(seq 40); do
  import -window root "$shot"
  [ "$(convert "$shot" -format '%k' info:)" -gt 64 ] && break
  sleep 0.25
done
echo "the demo app loaded; screenshot: $shot"

# Close the window as its close button would; the program then ends with status 0.
window="$(xdotool search --maxdepth 1 --onlyvisible --name '^quillmere$' | head -n1)"
if [ -n "$window" ]; then
  python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import x11; x11.request_close(int(sys.argv[2]))' \
    "$root/tests/e2e" "$window"
fi
status=0
wait "$program_pid" || status=$?
program_pid=""
echo "quillmere closed (exit status $status)"
exit "$status"
