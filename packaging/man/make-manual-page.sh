#!/usr/bin/env bash
# Writes the manual page NAME.1 of the executable BIN from its own --help and --version
# (help2man), with one section per command taken from `BIN COMMAND --help`, so the page
# always lists what the program itself says.
# Usage: make-manual-page.sh NAME BIN OUT
set -euo pipefail
name=$1 bin=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
include=$(mktemp)
trap 'rm -f "$include"' EXIT
cat "$here/$name.h2m" > "$include"

# The commands are the first words of the lines below "Commands:" in the summary.
commands=$("$bin" --help | awk '/^Commands:/ { listing = 1; next } listing && NF == 0 { listing = 0 } listing { print $1 }')
if [ -n "$commands" ]; then
  echo "[COMMANDS]" >> "$include"
  for command in $commands; do
    [ "$command" = help ] && continue
    printf '.SS "%s %s"\n.nf\n' "$name" "$command" >> "$include"
    # roff: a backslash is written twice, and a line may not start with "." or "'".
    "$bin" "$command" --help | sed -e 's/\\/\\\\/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" >> "$include"
    printf '.fi\n' >> "$include"
  done
fi
help2man --no-info --include="$include" --output="$out" "$bin"
