#!/usr/bin/env bash
# Checks the VS Code extension's win32-x64 package: it is marked for win32-x64, carries the
# bundle, zepbc.exe, the examples and the templates, and its zepbc.exe runs (--version) under
# Wine, in a Wine prefix of its own that is removed afterwards.
#   bash scripts/check_vscode_win32_package.sh editors/vscode/tamsel-basic-win32-x64.vsix
set -euo pipefail
vsix=$(realpath "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "win32-x64 package: $1" >&2; exit 1; }

(cd "$work" && unzip -q "$vsix")
grep -q 'TargetPlatform="win32-x64"' "$work/extension.vsixmanifest" || fail "not marked for win32-x64"
for file in dist/extension.js bin/zepbc.exe package.json; do
  [ -s "$work/extension/$file" ] || fail "$file is missing"
done
for kind in examples templates; do
  expected=$(cd "$root/$kind" && ls ./*.bas | sort)
  packed=$(cd "$work/extension/$kind" && ls ./*.bas | sort)
  [ "$expected" = "$packed" ] || fail "its $kind differ from $root/$kind"
done
# No executable for another platform and no node_modules.
if (cd "$work/extension" && ls -d bin/zepbc node_modules 2>/dev/null | grep -q .); then fail "carries files of another package"; fi

# Wine's notes on a new prefix go to a log that is shown only when the run fails.
version=$(timeout 120 wine "$work/extension/bin/zepbc.exe" --version 2>"$work/wine.log" | tr -d '\r' | head -n 1) || true
expected=$("$root/build/bin/zepbc" --version | head -n 1)
if [ "$version" != "$expected" ]; then
  cat "$work/wine.log" >&2
  fail "zepbc.exe --version under Wine said '$version', expected '$expected'"
fi
echo "win32-x64 package: $(basename "$vsix") carries zepbc.exe ($version under Wine), the examples and templates"
