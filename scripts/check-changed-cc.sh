#!/usr/bin/env bash
# Checks the shell's C++ lines this branch changes, relative to its merge base
# with main: layout (clang-format, shell/.clang-format) and clang-tidy
# (shell/.clang-tidy). Only changed lines count, so nobody has to reformat or
# clean up code they did not touch; untouched files are not even opened.
# Needs shell/build's compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."

base=$(git merge-base HEAD main 2>/dev/null || true)
if [[ -z $base ]]; then
  echo "[check] no merge base with main: nothing to compare against"
  exit 0
fi
mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- 'shell/*.cc' 'shell/*.h' | grep -v '/generated/' || true)
if ((${#files[@]} == 0)); then
  echo "[check] no changed C++ files"
  exit 0
fi

status=0
layout=$(git clang-format --quiet --diff --extensions cc,h "$base" -- "${files[@]}" || true)
if [[ -n $layout && $layout != *"no modified files to format"* && $layout != *"did not modify any files"* ]]; then
  echo "$layout"
  echo "[check] the changed lines above are not laid out as shell/.clang-format says (git clang-format $base)"
  status=1
fi

tidy=$(git diff -U0 "$base" -- "${files[@]}" |
  clang-tidy-diff -p1 -path shell/build -quiet -j "${CHECK_JOBS:-$(nproc)}" 2>&1 || true)
if grep -qE '(warning|error):' <<<"$tidy"; then
  grep -vE '^[0-9]+ warnings? generated|^Suppressed|^Use -header-filter|^$' <<<"$tidy"
  echo "[check] clang-tidy found problems in the changed lines"
  status=1
fi
exit $status
