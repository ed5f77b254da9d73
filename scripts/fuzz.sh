#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (ZEPBC_FUZZ_SECONDS, default 60) on its seed corpus; any finding fails the run.
# The findings are left in build-fuzz/findings/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${ZEPBC_FUZZ_SECONDS:-60}
bash "$root/scripts/setup.sh"
build="$root/build-fuzz"
CXX=clang++ ZEPBC_BUILD_DIR="$build" ZEPBC_BUILD_TYPE=RelWithDebInfo bash "$root/scripts/build.sh" \
  -DCMAKE_CXX_COMPILER=clang++ -DZEPBC_FUZZ=ON -DZEPBC_BUILD_IDE=OFF -DZEPBC_BUILD_TESTS=OFF -DZEPBC_BUILD_BENCHMARKS=OFF

shopt -s nullglob
targets=("$build"/bin/zepbc_*_fuzz)
if ((${#targets[@]} == 0)); then echo "no fuzz targets"; exit 1; fi
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz); name=${name#zepbc_}
  work="$build/findings/$name"; rm -rf "$work"; mkdir -p "$work/corpus"
  # Seeds are read, never written: new inputs go to the run's own corpus.
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  case "$name" in compiler | assist | variable_index) seeds+=("$root/examples") ;; esac
  (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 corpus "${seeds[@]}" >log.txt 2>&1) &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz $name: $(grep -E 'stat::number_of_executed_units' "$build/findings/$name/log.txt" | awk '{print $2}') executions, no finding"
  else
    echo "fuzz $name: FINDING"; tail -n 40 "$build/findings/$name/log.txt"; failed=1
  fi
done
exit $failed
