#!/usr/bin/env bash
# Prepares a Debian 12 machine to build, run and test QEN Admin: installs the
# missing Debian packages, the npm dependencies, and builds the page and the
# shell. Safe to run again; it only does what is missing or out of date.
#   --app   build only what running the app needs (no test programs)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/cmake.sh

app_only=no
[[ ${1:-} == --app ]] && app_only=yes

# Debian packages: build, run, and test.
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev libsqlite3-dev
  nlohmann-json3-dev libssl-dev libgtest-dev libgmock-dev libcurl4-openssl-dev libnotify-dev libasound2-dev
  python3 clang-format clang-tidy
  xvfb xauth dbus dbus-x11 dbus-user-session dunst minisign xdotool imagemagick
  chromium poppler-utils espeak-ng sox sqlite3 fonts-liberation2 fonts-noto-core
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

# npm dependencies, once per lockfile change. The stand-in's better-sqlite3
# compiles SQLite from source (about a minute and a half on one core), and only
# the stand-in needs it: its install script runs beside the page and shell
# builds below instead of before them. esbuild's runs first, as the page's
# build uses it.
if [[ ! -d node_modules || package-lock.json -nt node_modules/.package-lock.json ]]; then
  echo "[setup] installing npm dependencies"
  npm ci --no-audit --no-fund --ignore-scripts
  npm rebuild esbuild --silent
fi
# Its module is linked last, so it is there only once a build has finished.
native_build="" native_log=node_modules/.cache/better-sqlite3-build.log
if [[ ! -f node_modules/better-sqlite3/build/Release/better_sqlite3.node ]]; then
  mkdir -p node_modules/.cache
  # Node's own headers, where the machine has them for this very version (Debian's and
  # NodeSource's packages install them), spare node-gyp a download.
  node_prefix=$(dirname "$(dirname "$(node -p process.execPath)")")
  if [[ -f $node_prefix/include/node/node_version.h ]] &&
    [[ $(node -p "process.version.slice(1)") == $(sed -nE 's/^#define NODE_(MAJOR|MINOR|PATCH)_VERSION ([0-9]+).*/\2/p' "$node_prefix/include/node/node_version.h" | paste -sd.) ]]; then
    export npm_config_nodedir=$node_prefix
  fi
  # node-gyp straight from npm's own copy: `npm rebuild` first asks GitHub for a prebuilt module
  # (nothing may come from there), and in this workspace it ran two builds into one folder at
  # once, which failed now and then. Its output goes into the log, shown if the build fails.
  node_gyp=$(npm root -g)/npm/node_modules/node-gyp/bin/node-gyp.js
  if [[ -f $node_gyp ]]; then
    (cd node_modules/better-sqlite3 && node "$node_gyp" rebuild --release) >"$native_log" 2>&1 &
  else
    npm rebuild better-sqlite3 --foreground-scripts >"$native_log" 2>&1 &
  fi
  native_build=$!
fi

# The page again only when its sources, dependencies or REACT_APP_ build
# settings changed since the last build.
page_env=$(env | grep '^REACT_APP_' | sort || true)
page_env_file=node_modules/.cache/qen-page-build-env
page_stale() {
  [[ -f web/dist/index.html && -f $page_env_file ]] || return 0
  [[ $(cat "$page_env_file") == "$page_env" ]] || return 0
  # Both builds' outputs are written after dist/index.html, so they are not sources.
  [[ -n $(find web contract package-lock.json \( -path web/node_modules -o -path web/dist -o -path web/dist-loopback \) -prune \
    -o -type f -newer web/dist/index.html -print -quit) ]]
}
if page_stale; then
  echo "[setup] building the page"
  npm run build -w web --silent
  mkdir -p "$(dirname "$page_env_file")"
  printf '%s' "$page_env" > "$page_env_file"
fi

echo "[setup] building the shell"
configure_shell shell/build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ $app_only == yes ]]; then
  ninja -C shell/build qen-admin qen-loopback-host
else
  ninja -C shell/build
fi

if [[ -n $native_build ]] && ! wait "$native_build"; then
  cat "$native_log" >&2
  echo "[setup] building better-sqlite3 for the stand-in failed" >&2
  exit 1
fi
