#!/bin/sh
# Runs the desktop tests on a virtual display with a private D-Bus session and
# a notification daemon of their own. Exit 77 (skipped) where the tools are missing.
for tool in xvfb-run dbus-run-session dunst; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipping the desktop tests: $tool is not installed"; exit 77; }
done
exec xvfb-run -a dbus-run-session -- sh -c '
  dunst -conf /dev/null >/dev/null 2>&1 &
  daemon=$!
  "$@"
  status=$?
  kill "$daemon" 2>/dev/null
  exit $status
' run-desktop-tests "$@"
