#!/usr/bin/env bash
# Runs QEN Admin on this machine: the stand-in school server and the desktop
# window. Without a display it starts the loopback host instead and prints
# the address to open in a browser. Everything it starts stops with it.
#
#   ./scripts/run-app.sh [--large-school] [--reset]
#
# --large-school seeds the large school (1,500 students and a year of records) instead of the demo
# one, in a data folder of its own (server/data-large); --reset wipes the server's data and seeds
# again. Both go to the stand-in server.
set -euo pipefail
server_args=()
for arg in "$@"; do
  case $arg in
    --large-school | --reset) server_args+=("$arg") ;;
    *)
      echo "usage: $0 [--large-school] [--reset]" >&2
      exit 2
      ;;
  esac
done
cd "$(dirname "$0")/.."
# Maps draw their tiles from the stand-in here (one plain picture), since no public tile service is
# reached from this machine; a build for a school names its own in REACT_APP_MAP_TILES.
stand_in_tiles='http://127.0.0.1:4000/tiles/{z}/{x}/{y}.png'
export REACT_APP_MAP_TILES="${REACT_APP_MAP_TILES-$stand_in_tiles}"
./scripts/setup.sh --app

pids=()
bus_pid=""

# A process and everything below it, children first.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    descendants "$child"
    echo "$child"
  done
}

# The server runs in a process group of its own (npm → tsx → node), so the
# whole group goes when the window closes or this script is stopped. The
# session bus goes last with what it started for the window (accessibility
# bus, dconf).
cleanup() {
  for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  if [[ -n $bus_pid ]]; then
    for p in $(descendants "$bus_pid") "$bus_pid"; do kill "$p" 2>/dev/null || true; done
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ -f server/src/main.ts ]]; then
  echo "[run] starting the stand-in school server (its e-mail, sign-up codes included, is printed here)"
  setsid npm run start -w server --silent -- --print-mail "${server_args[@]}" &
  pids+=($!)
fi

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  # Outside a desktop session GTK would start a session bus of its own that
  # outlives the window; one started here is stopped on the way out.
  if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]] && command -v dbus-daemon >/dev/null; then
    { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS
  fi
  # In the background so a stop signal reaches this script at once (the
  # window gets SIGTERM from cleanup and closes in its own way).
  ./shell/build/qen-admin &
  pids+=($!)
  wait "$!"
else
  echo "[run] no display: starting the loopback host; open the address below in a browser"
  ./shell/build/qen-loopback-host --port "${QEN_PORT:-8787}" --save-to-downloads &
  pids+=($!)
  wait "$!"
fi
