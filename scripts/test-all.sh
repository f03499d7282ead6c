#!/usr/bin/env bash
# Runs every test of QEN Admin: a layout and clang-tidy check of the C++ lines
# this branch changes, the shell's GoogleTest suites (also under the address
# and undefined-behaviour sanitizers), the lint step (import fences,
# formatting), the page's and the stand-in server's Vitest suites, and the
# end-to-end tests in Chromium and in the real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

status=0
step() {
  echo
  echo "=== $1"
  shift
  if ! "$@"; then
    echo "=== FAILED: $*"
    status=1
  fi
}

step "format and clang-tidy over the changed C++ lines" ./scripts/check-changed-cc.sh
step "shell unit tests" ctest --test-dir shell/build --output-on-failure
step "shell unit tests under ASan/UBSan" bash -c '
  cmake -S shell -B shell/build-asan -G Ninja -DQEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug > /dev/null &&
  ninja -C shell/build-asan qen-shell-tests &&
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --test-dir shell/build-asan -L unit --output-on-failure'
step "copy tests under ThreadSanitizer" bash -c '
  cmake -S shell -B shell/build-tsan -G Ninja -DQEN_TSAN_COPY_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null &&
  ninja -C shell/build-tsan qen-copy-tsan-tests &&
  ctest --test-dir shell/build-tsan -L tsan --output-on-failure'
step "type checks" bash -c '
  npx tsc --noEmit -p web && npx tsc --noEmit -p server/tsconfig.json && npx tsc --noEmit -p e2e'
step "lint: import fences and formatting" npm run lint --silent
step "page tests" npx vitest run --root web
if [[ -d server/src ]]; then
  step "stand-in server tests" npx vitest run --root server
fi
step "end-to-end tests" npx vitest run --root e2e

echo
if ((status)); then echo "Some tests failed."; else echo "All tests passed."; fi
exit $status
