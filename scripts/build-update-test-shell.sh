#!/usr/bin/env bash
# Builds the shell the update-notice journey runs: it trusts a release key made for the tests
# (shell/build-update-test/release-key) and reads its manifest from a loopback address. Run by the
# test command beside the other checks, so the journey itself only finds it up to date; the journey
# runs it too, for when it is started alone. Configured every time (cheap when nothing changed).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/cmake.sh
build=shell/build-update-test
# Below the range the system hands out to other tests' servers (32768–60999), so none of them can
# take it first; the journey serves its manifest there and reads the port from the build folder.
# Each checkout has a port of its own, so two test runs on one machine do not meet.
MANIFEST_PORT=$((32000 + $(pwd -P | cksum | cut -d' ' -f1) % 760))
keys=$build/release-key
if [[ ! -f $keys/release.key ]]; then
  mkdir -p "$keys"
  minisign -G -W -p "$keys/release.pub" -s "$keys/release.key" > /dev/null
fi
pubkey=$(base64 -w0 < "$keys/release.pub")
configure_shell "$build" -DQEN_WITH_WHISPER=OFF \
  "-DQEN_UPDATER_ENDPOINT=http://127.0.0.1:$MANIFEST_PORT/latest.json" \
  "-DQEN_UPDATER_PUBKEY=$pubkey" -DQEN_UPDATER_ALLOW_LOOPBACK_HTTP=ON
ninja -C "$build" qen-admin
echo "$MANIFEST_PORT" > "$build/manifest-port"
