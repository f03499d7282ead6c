#!/usr/bin/env bash
# Runs every test of QEN Admin: a layout and clang-tidy check of the C++ lines
# this branch changes, the shell's GoogleTest suites (also under the address
# and undefined-behaviour sanitizers), the lint step (import fences,
# formatting), the page's and the stand-in server's Vitest suites, and the
# end-to-end tests in Chromium and in the real window under Xvfb.
#
# Stages of one lane run in turn; the lanes run side by side (no two stages
# share a port: every test server listens on a port the system picks, and the
# one fixed-port test runs in the end-to-end lane only). Each stage's output
# is shown whole when it ends, and a table of the stages' times closes the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
setup_start=$SECONDS
./scripts/setup.sh
echo "=== set-up ($(minutes $((SECONDS - setup_start))))"

asan_tests() {
  cmake -S shell -B shell/build-asan -G Ninja -DQEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug > /dev/null
  nice -n 19 ninja -C shell/build-asan qen-shell-tests
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --test-dir shell/build-asan -L unit -j "$(nproc)" --output-on-failure
}
tsan_copy_tests() {
  cmake -S shell -B shell/build-tsan -G Ninja -DQEN_TSAN_COPY_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  nice -n 19 ninja -C shell/build-tsan qen-copy-tsan-tests
  ctest --test-dir shell/build-tsan -L tsan -j "$(nproc)" --output-on-failure
}
type_checks() {
  npx tsc --noEmit -p web && npx tsc --noEmit -p server/tsconfig.json && npx tsc --noEmit -p e2e
}

# stage LANE NAME COMMAND...
# The end-to-end stage keeps every core busy on its own (its workers each run
# a Chromium, a host and a stand-in), and anything beside it slowed it by half
# and pushed sign-ins past their time limits. So the other stages, which leave
# cores idle one by one (ctest, tsc and the linters use one or two), share the
# machine first in three lanes, and the end-to-end tests follow alone. The
# sanitizer builds run at the lowest CPU priority, as compiles can wait while
# tests cannot (their tests keep normal priority: a starved test meets its
# time limit). The window tests run one at a time: two "xvfb-run -a" starting
# together can pick the same display.
# The lanes are balanced by measured times (quiet machine: 4 to 5 minutes each): page tests,
# stand-in tests and the update journey's shell; the shell's suites and sanitizers; window tests,
# clang-tidy, type checks and lint. The update journey's shell is a whole C++ build: built here,
# where cores are spare, instead of inside the end-to-end stage.
stage page "page tests" npx vitest run --root web
stage page "stand-in server tests" npx vitest run --root server
stage page "shell build for the update journey" nice -n 19 ./scripts/build-update-test-shell.sh
stage native "shell unit tests" ctest --test-dir shell/build -LE desktop -j "$(nproc)" --output-on-failure
stage native "shell unit tests under ASan/UBSan" asan_tests
stage native "copy tests under ThreadSanitizer" tsan_copy_tests
stage checks "shell window tests" ctest --test-dir shell/build -L desktop --output-on-failure
stage checks "format and clang-tidy over the changed C++ lines" ./scripts/check-changed-cc.sh
stage checks "type checks" type_checks
stage checks "lint: import fences and formatting" npm run lint --silent
next_phase
stage browser "end-to-end tests" npx vitest run --root e2e

status=0
run_stages || status=1
echo
if ((status)); then echo "Some tests failed."; else echo "All tests passed."; fi
exit $status
