#!/usr/bin/env bash
# Builds the release into build-dist/ (or $ZEPBC_BUILD_DIR): optimised, and with `zepbc` laid
# out by a profile of its own work. A first, instrumented build of `zepbc` checks, compiles and
# dumps programs for every target and runs programs in the simulator, which records where its
# time goes; the second build uses that record. Extra arguments go to CMake (-DZEPBC_BUILD_IDE=OFF, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${ZEPBC_BUILD_DIR:-$root/build-dist}
jobs=${ZEPBC_JOBS:-$(nproc)}
# A cached object would not follow a new profile.
export CCACHE_DISABLE=1

configure() {
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

rm -rf "$build_dir/profile"
configure -DZEPBC_PROFILE=generate "$@"
cmake --build "$build_dir" --parallel "$jobs" --target zepbc

training=$(mktemp -d)
trap 'rm -rf "$training"' EXIT
zepbc="$build_dir/bin/zepbc"
# The examples and templates, every built-in on every target, and faulty programs: what a
# compile meets. Code no training runs (the other commands) is built for size.
for program in "$root"/examples/*.bas "$root"/templates/*.bas "$root"/tests/codegen/data/object_programs/*.bas \
               "$root"/fuzz/corpus/compiler/*.bas; do
  for target in alder birch cedar; do
    "$zepbc" check --target "$target" "$program" >/dev/null 2>&1 || true
    "$zepbc" compile --target "$target" -o "$training/program.zep" "$program" >/dev/null 2>&1 || true
    if [ -f "$training/program.zep" ]; then "$zepbc" dump "$training/program.zep" >/dev/null 2>&1 || true; fi
    rm -f "$training/program.zep"
  done
done
# The simulator: the examples as `zepbc run` meets them (without input they stop where they
# ask for some), and the interpreter comparison's four programs, cut short by a step limit.
for program in "$root"/examples/*.bas; do
  "$zepbc" run --max-steps 2000000 "$program" </dev/null >/dev/null 2>&1 || true
done
for program in "$root"/bench/interpreters/*.bas; do
  "$zepbc" run --max-steps 30000000 "$program" </dev/null >/dev/null 2>&1 || true
done
[ -n "$(find "$build_dir/profile" -name '*.gcda' -print -quit 2>/dev/null)" ] || {
  echo "build-release.sh: the training run wrote no profile" >&2
  exit 1
}

configure -DZEPBC_PROFILE=use "$@"
cmake --build "$build_dir" --parallel "$jobs"
