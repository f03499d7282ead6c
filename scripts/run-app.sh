#!/usr/bin/env bash
# Runs QEN Admin on this machine: the stand-in school server and the desktop
# window. Without a display it starts the loopback host instead and prints
# the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

pids=()
# The server runs in a process group of its own (npm → tsx → node), so the
# whole group goes when the window closes or this script is stopped.
cleanup() { for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ -f server/src/main.ts ]]; then
  echo "[run] starting the stand-in school server"
  setsid npm run start -w server --silent &
  pids+=($!)
fi

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  # In the background so a stop signal reaches this script at once (the
  # window gets SIGTERM from cleanup and closes in its own way).
  ./shell/build/qen-admin &
  pids+=($!)
  wait "$!"
else
  echo "[run] no display: starting the loopback host; open the address below in a browser"
  ./shell/build/qen-loopback-host --port "${QEN_PORT:-8787}" &
  pids+=($!)
  wait "$!"
fi
