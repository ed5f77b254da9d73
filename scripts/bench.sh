#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints their figures (compile throughput,
# Syntax Checking at 10^3 to 10^6 lines, the front end's hot paths, download frames per second with CPU/wall).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
ZEPBC_BUILD_DIR="$root/build-release" ZEPBC_BUILD_TYPE=Release \
  bash "$root/scripts/build.sh" -DZEPBC_BUILD_IDE=OFF -DZEPBC_BUILD_TESTS=OFF
"$root/build-release/bin/zepbc_bench" --benchmark_counters_tabular=true "$@"
