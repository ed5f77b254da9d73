#!/usr/bin/env bash
# Compares whole `zepbc` processes with Lua's compiler on programs of the same shape: the
# median ratio of alternating runs for a 990-line compile and a 100,000-line check, their
# spread and each side's peak resident memory, and the same for a static program that does
# nothing, the floor under every ratio. ZEPBC_PAIRS sets the pairs (default 31).
# It reports figures; it never fails because of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Lua's compiler is needed only here, not by the build or the tests.
bash "$root/scripts/setup.sh" lua5.4
# The zepbc users get: the release build, profile-guided.
build="$root/build-compare"
ZEPBC_BUILD_DIR="$build" bash "$root/scripts/build-release.sh" -DZEPBC_BUILD_IDE=OFF -DZEPBC_BUILD_TESTS=OFF
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)   zepbc: $(stat -c %s "$build/bin/zepbc") bytes"
"$build/bin/zepbc_luac_comparison" --zepbc "$build/bin/zepbc" --floor "$build/bin/zepbc_empty_program" \
  --luac "$(command -v luac5.4)" --pairs "${ZEPBC_PAIRS:-31}" --dir "$build/luac-comparison"
