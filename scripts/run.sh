#!/usr/bin/env bash
# Sets up the machine, builds, and checks an example program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
"$root/build/bin/zepbc" --help
"$root/build/bin/zepbc" check "$root/examples/counting_loops.bas"
