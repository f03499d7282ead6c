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
source scripts/lib/cmake.sh
setup_start=$SECONDS
./scripts/setup.sh
echo "=== set-up ($(minutes $((SECONDS - setup_start))))"

asan_tests() {
  configure_shell shell/build-asan -DQEN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
  nice -n 19 ninja -C shell/build-asan qen-shell-tests
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest_stage asan --test-dir shell/build-asan -L unit -j "$(nproc)"
}
tsan_copy_tests() {
  configure_shell shell/build-tsan -DQEN_TSAN_COPY_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  nice -n 19 ninja -C shell/build-tsan qen-copy-tsan-tests
  ctest_stage tsan --test-dir shell/build-tsan -L tsan -j "$(nproc)"
}
type_checks() {
  npx tsc --noEmit -p web && npx tsc --noEmit -p server/tsconfig.json && npx tsc --noEmit -p e2e
}

# stage LANE NAME COMMAND...
# The end-to-end stage keeps most cores busy on its own (its workers each run a
# Chromium, a host and a stand-in), and tests beside it at the same priority
# slowed it by half and pushed sign-ins past their time limits. So the stages
# with time limits of their own (the page's, the stand-in's and the shell's
# tests) share the machine first, and the end-to-end tests follow. What has no
# time limit runs beside them on cores they leave idle: the builds at the
# lowest priority, and the type checks and lint as idle-class work, which the
# kernel runs only when nothing else wants a core. The window tests run one at
# a time: two "xvfb-run -a" starting together can pick the same display.
# Runs its command (a function too) with this stage's shell moved to the idle class.
idle() {
  chrt --idle --pid 0 "$BASHPID" && renice -n 19 -p "$BASHPID" > /dev/null
  "$@"
}
# Each test stage leaves a report of its files' times here, for the list of the slowest at the end.
timings=$(mktemp -d)
export QEN_TEST_TIMINGS="$timings"
# vitest_stage REPORT VITEST_ARGS...
vitest_stage() {
  local report=$1
  shift
  npx vitest run "$@" --reporter=default --reporter=json --outputFile.json="$QEN_TEST_TIMINGS/$report.json"
}
# ctest_stage REPORT CTEST_ARGS...
ctest_stage() {
  local report=$1
  shift
  ctest "$@" --output-on-failure --output-junit "$QEN_TEST_TIMINGS/$report.xml"
}
stage page "page tests" vitest_stage page --root web
stage page "shared input rules tests" vitest_stage contract --root contract
stage server "stand-in server tests" vitest_stage server --root server
stage server "shell build for the update journey" nice -n 19 ./scripts/build-update-test-shell.sh
stage native "shell unit tests" ctest_stage shell-unit --test-dir shell/build -LE desktop -j "$(nproc)"
stage native "shell window tests" ctest_stage window --test-dir shell/build -L desktop
stage native "copy tests under ThreadSanitizer" tsan_copy_tests
stage native "format and clang-tidy over the changed C++ lines" ./scripts/check-changed-cc.sh
# The end-to-end tests start from every demo account signed in once (the signed-in snapshot):
# built here, beside the first stages, instead of at the start of the end-to-end stage. Without
# it that stage builds its own, and a sign-in or first sync that cannot finish fails there; so
# this stage only saves time, and its failure is told but fails nothing.
snapshot_home=$(mktemp -d)
trap 'rm -rf "$snapshot_home" "$timings"' EXIT
export QEN_E2E_SIGNED_IN_SNAPSHOT="$snapshot_home/signed-in"
prepare_snapshot() {
  npx tsx e2e/support/prepareSignedInSnapshot.ts "$QEN_E2E_SIGNED_IN_SNAPSHOT" ||
    echo "=== The snapshot was not built (above); the end-to-end stage builds its own."
}
stage native "signed-in snapshot for the end-to-end tests" prepare_snapshot
stage sanitizers "shell unit tests under ASan/UBSan" asan_tests
# Type checks and lint have no time limits: idle-class lanes of their own from the start, taking
# whatever cores the timed stages leave (each is mostly one thread, so two lanes can use two).
stage_beside types "type checks" idle type_checks
stage_beside lint "lint: import fences and formatting" idle npm run lint --silent
next_phase
stage browser "end-to-end tests" vitest_stage e2e --root e2e

status=0
run_stages || status=1
echo
echo "=== Slowest test files"
node scripts/lib/slowest-files.mjs "$timings" 20 || true
echo
if ((status)); then echo "Some tests failed."; else echo "All tests passed."; fi
exit $status
