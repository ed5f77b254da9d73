#!/usr/bin/env bash
# Sets up the machine, builds, checks an example program with the command line and starts
# the IDE on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
"$root/build/bin/zepbc" --help
"$root/build/bin/zepbc" check "$root/examples/counting_loops.bas"

example="$root/examples/grading.bas"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  exec "$root/build/bin/zepbc-ide" "$example"
fi
# No desktop session: start the IDE on the offscreen platform for a few seconds, to show that
# it comes up with the program, then stop it.
echo "No display found: starting zepbc-ide offscreen for 5 seconds."
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/build/bin/zepbc-ide" "$example" || status=$?
if [ "$status" -ne 124 ]; then
  echo "zepbc-ide ended early with status $status" >&2
  exit 1
fi
echo "zepbc-ide started and ran with $example."
