#!/usr/bin/env bash
# Starts and stops the services the end-to-end tests need: a virtual X display (Xvfb).
#
#   eval "$(scripts/e2e-services.sh start)"   # exports DISPLAY and QM_XVFB_PID
#   scripts/e2e-services.sh stop "$QM_XVFB_PID"
#
# `start` prints shell assignments on stdout and nothing else there. Xvfb picks a free display
# number itself (-displayfd), so several runs on one machine do not collide. `stop` ends only the
# process whose id it is given.
set -euo pipefail

start() {
  local fifo dir display pid
  dir="$(mktemp -d)"
  fifo="$dir/displayfd"
  mkfifo "$fifo"
  # 24-bit colour so screenshots keep exact page colours; no window manager on purpose.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" \
    >"$dir/xvfb.log" 2>&1 </dev/null &
  pid=$!
  if ! read -r -t 20 display <"$fifo"; then
    kill "$pid" 2>/dev/null || true
    echo "Xvfb did not report a display within 20 s; its log:" >&2
    cat "$dir/xvfb.log" >&2 || true
    rm -rf "$dir"
    exit 1
  fi
  rm -rf "$dir"
  echo "export DISPLAY=:$display"
  echo "export QM_XVFB_PID=$pid"
}

stop() {
  local pid="${1:-}"
  if [ -z "$pid" ]; then
    echo "usage: $0 stop PID" >&2
    exit 2
  fi
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || return 0
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  fi
}

case "${1:-}" in
  start) start ;;
  stop) shift; stop "$@" ;;
  *) echo "usage: $0 start | stop PID" >&2; exit 2 ;;
esac
