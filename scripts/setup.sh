#!/usr/bin/env bash
# Prepares a Debian 12 machine to build, run and test QEN Admin: installs the
# missing Debian packages, the npm dependencies, and builds the page and the
# shell. Safe to run again; it only does what is missing or out of date.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages: build, run, and test.
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev libsqlite3-dev
  nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libcurl4-openssl-dev libnotify-dev libasound2-dev
  python3
  xvfb xauth dbus dbus-x11 dbus-user-session dunst minisign xdotool imagemagick
  chromium poppler-utils espeak-ng sox sqlite3
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "[setup] installing Debian packages: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_ok=$(node -e 'const [a,b]=process.versions.node.split(".").map(Number);console.log(a>20||(a===20&&b>=19)?"yes":"no")' 2>/dev/null || echo no)
if [[ $node_ok != yes ]]; then
  echo "[setup] QEN Admin needs Node.js 20.19 or newer (found: $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

# npm dependencies, once per lockfile change.
if [[ ! -d node_modules || package-lock.json -nt node_modules/.package-lock.json ]]; then
  echo "[setup] installing npm dependencies"
  npm ci --no-audit --no-fund
fi

echo "[setup] building the page"
npm run build -w web --silent

echo "[setup] building the shell"
cmake -S shell -B shell/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
ninja -C shell/build
