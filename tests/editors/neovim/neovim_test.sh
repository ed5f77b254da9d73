#!/usr/bin/env bash
# A real editor as the client: Neovim, headless, opens an example with errors added, and
# the diagnostics `zepbc lsp` gave it must be the errors `zepbc check` lists for the file.
#   neovim_test.sh ZEPBC EXAMPLE.bas
set -euo pipefail
zepbc=$1
example=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v nvim >/dev/null || { echo "nvim is not installed (scripts/setup.sh installs it)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program=$work/$(basename "$example")
# The example as it is, then a line with a syntax error and a FOR left open.
cp "$example" "$program"
printf 'PRINT "total" 1\r\nFOR I = 1 TO 3\r\n' >>"$program"

# What the compiler lists, as "LINE: MESSAGE".
status=0
"$zepbc" check --diagnostics=gcc "$program" 2>"$work/gcc.txt" >/dev/null || status=$?
[ "$status" -eq 1 ] || { echo "zepbc check should find errors (exit $status)"; exit 1; }
sed "s|^$program:\([0-9]*\): error: |\1: |" "$work/gcc.txt" | sort -n -s -k1,1 >"$work/expected.txt"

# Neovim keeps its state out of the user's folders.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
ZEPBC=$zepbc ZEPBC_DIAGNOSTICS_OUT=$work/neovim.txt \
  timeout 60 nvim --headless --clean -u "$here/init.lua" "$program" </dev/null >"$work/nvim.log" 2>&1 || {
  echo "nvim failed:"; cat "$work/nvim.log"; cat "$work/neovim.txt" 2>/dev/null || true; exit 1; }
sort -n -s -k1,1 "$work/neovim.txt" >"$work/actual.txt"

if ! diff -u "$work/expected.txt" "$work/actual.txt"; then
  echo "Neovim's diagnostics differ from zepbc check's listing"
  exit 1
fi
echo "Neovim received the $(wc -l <"$work/actual.txt") diagnostics zepbc check lists:"
cat "$work/actual.txt"
