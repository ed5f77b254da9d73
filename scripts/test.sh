#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite: once as built for
# use, once more (core and command line) under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# GUI tests need no display.
export QT_QPA_PLATFORM=offscreen
jobs=${ZEPBC_JOBS:-$(nproc)}

echo "== build and test"
bash "$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 300

echo "== the release build, profile-guided: the same object programs"
ZEPBC_BUILD_DIR="$root/build-dist" ZEPBC_JOBS="$jobs" bash "$root/scripts/build-release.sh" \
  -DZEPBC_BUILD_IDE=OFF -DZEPBC_BUILD_TESTS=OFF -DZEPBC_BUILD_BENCHMARKS=OFF
release_check=$(mktemp -d)
for program in "$root"/examples/*.bas; do
  name=$(basename "$program" .bas)
  for target in alder birch cedar; do
    "$root/build-dist/bin/zepbc" compile --target "$target" -o "$release_check/$name.zep" "$program" >/dev/null
    cmp "$release_check/$name.zep" "$root/tests/codegen/data/object_programs/reference/$name.$target.zep"
  done
done
rm -rf "$release_check"

echo "== Windows build and tests under Wine"
ZEPBC_JOBS="$jobs" bash "$root/scripts/test-windows.sh"

# After the Windows build, so that the win32-x64 package carries its zepbc.exe and is checked.
echo "== the VS Code extension"
bash "$root/scripts/test_vscode_extension.sh"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# With clang: the run above builds with g++, so the core is built by both compilers. A build
# folder configured with another compiler is started afresh: CMake would otherwise reset the
# cache and drop the options below.
if [ -f "$root/build-asan/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$root/build-asan/CMakeCache.txt"; then
  rm -rf "$root/build-asan"
fi
CXX=clang++ ZEPBC_BUILD_DIR="$root/build-asan" ZEPBC_BUILD_TYPE=Debug bash "$root/scripts/build.sh" \
  -DCMAKE_CXX_COMPILER=clang++ -DZEPBC_SANITIZE=ON -DZEPBC_BUILD_IDE=OFF -DZEPBC_BUILD_BENCHMARKS=OFF
ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" --timeout 300
