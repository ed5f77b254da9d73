#!/usr/bin/env bash
# Renders the application icon at every size the icon theme asks for, from the one SVG.
# The PNGs are kept in the tree so that building needs no SVG renderer; run this after
# changing the SVG (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
svg="$here/../../src/ide/resources/zepbc-ide.svg"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$svg" --output "$here/zepbc-ide-$size.png"
done
