#!/usr/bin/env bash
# Cross-builds zepbc.exe (and, unless -DZEPBC_BUILD_TESTS=OFF is given, the test suite) for
# Windows x64 into build-windows/ (or $ZEPBC_WINDOWS_BUILD_DIR) with MinGW-w64 from Debian.
# Leaves build-windows/bin/zepbc.exe, linked statically: it needs only the system's DLLs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${ZEPBC_WINDOWS_BUILD_DIR:-$root/build-windows}
jobs=${ZEPBC_JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
# The build runs the tests under Wine to list them: in a prefix of the build's own (never the
# user's ~/.wine), without Wine's notes on stderr.
export WINEPREFIX=${WINEPREFIX:-$build_dir/wine-build}
export WINEDEBUG=${WINEDEBUG:--all}

# What the cross-build, its tests under Wine and the packages need, from Debian's packages
# (besides the build's own); setup.sh installs those missing, with sudo when not root.
bash "$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix wine wine64 nsis googletest zip unzip python3

# GoogleTest cross-built from Debian's sources and the JSON headers copied, into a prefix of
# their own: the toolchain looks nowhere else, so no Linux header is ever included.
staging=$build_dir/staged
if [ ! -f "$staging/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$build_dir/googletest" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$staging" \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$build_dir/googletest" --parallel "$jobs" >/dev/null
  cmake --install "$build_dir/googletest" >/dev/null
fi
if [ ! -f "$staging/include/nlohmann/json.hpp" ]; then
  mkdir -p "$staging/include" "$staging/share/cmake"
  cp -r /usr/include/nlohmann "$staging/include/"
  cp -r /usr/share/cmake/nlohmann_json "$staging/share/cmake/"
fi

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${ZEPBC_BUILD_TYPE:-Release} \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZEPBC_WINDOWS_STAGING="$staging" \
  -DZEPBC_BUILD_IDE=OFF -DZEPBC_BUILD_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"
