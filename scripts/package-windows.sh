#!/usr/bin/env bash
# Packages the cross-built zepbc.exe (scripts/build-windows.sh) for Windows: the zip
# zepbc-VERSION-windows-x64.zip and the installer zepbc-VERSION-windows-x64-setup.exe (NSIS),
# both in build-windows/ (or $ZEPBC_WINDOWS_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${ZEPBC_WINDOWS_BUILD_DIR:-$root/build-windows}
version=$(sed -n 's/^project(zepbc VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=zepbc-$version-windows-x64
[ -f "$build_dir/bin/zepbc.exe" ] || { echo "no $build_dir/bin/zepbc.exe: run scripts/build-windows.sh" >&2; exit 1; }

stage=$build_dir/package/$name
rm -rf "$build_dir/package"
mkdir -p "$stage/examples" "$stage/templates"
cp "$build_dir/bin/zepbc.exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/zepbc.exe"
cp "$root/packaging/windows/README.txt" "$stage/"
cp "$root"/examples/*.bas "$stage/examples/"
cp "$root"/templates/*.bas "$stage/templates/"

rm -f "$build_dir/$name.zip"
(cd "$build_dir/package" && zip -qrX "$build_dir/$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build_dir/$name-setup.exe" \
  "$root/packaging/windows/zepbc.nsi"
echo "$build_dir/$name.zip"
echo "$build_dir/$name-setup.exe"
