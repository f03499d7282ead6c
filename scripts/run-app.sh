#!/usr/bin/env bash
# Runs QEN Admin on this machine: the stand-in school server and the desktop
# window. Without a display it starts the loopback host instead and prints
# the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

if [[ -f server/src/main.ts ]]; then
  echo "[run] starting the stand-in school server"
  npm run start -w server --silent &
  pids+=($!)
fi

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  ./shell/build/qen-admin
else
  echo "[run] no display: starting the loopback host; open the address below in a browser"
  ./shell/build/qen-loopback-host --port "${QEN_PORT:-8787}"
fi
