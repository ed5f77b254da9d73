#!/usr/bin/env bash
# Tries the Emacs mode in a real Emacs (batch): colours, comments, imenu, Latin-1 bytes kept
# through a save, and eglot against `zepbc lsp` (Debian 12's Emacs 28
# takes it from elpa-eglot, which package-initialize finds).
# Usage: emacs_test.sh ZEPBC MODE_DIR
set -uo pipefail
zepbc=$1 mode_dir=$2
command -v emacs >/dev/null || { echo "emacs is not installed (scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program with a Latin-1 byte (0xE9) in a string and CR LF line ends, as the IDE saves it.
printf '%s\r\n' $'\' caf\xe9 counter' 'COUNT% = 0' 'AGAIN:' 'GOSUB SHOW' 'IF COUNT% < 3 AND 1 THEN GOTO AGAIN' \
  'A$ = "REM '$'\xe9''" + LEFT$(B$, 2)' 'REM the end' 'B$ = "not closed '"'"'here' 'BEEP' '900 PRINT "x"' 'END' 'SUB SHOW' '  PRINT COUNT%' 'END SUB' >"$work/prog.bas"
mkdir -p "$work/bin"
ln -s "$zepbc" "$work/bin/zepbc"
PATH="$work/bin:$PATH" HOME="$work" TAMSEL_TEST_PROGRAM="$work/prog.bas" \
  emacs --batch -Q --eval '(progn (require (quote package)) (add-to-list (quote package-directory-list) "/usr/share/emacs/site-lisp/elpa") (package-initialize))' -L "$mode_dir" -l "$(dirname "$0")/tamsel_basic_mode_test.el" -f ert-run-tests-batch-and-exit
