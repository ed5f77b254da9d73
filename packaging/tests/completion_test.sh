#!/usr/bin/env bash
# Drives the bash completion of zepbc as bash does on Tab and checks what it offers.
# Usage: completion_test.sh ZEPBC_BINARY_DIR COMPLETION_SCRIPT
set -uo pipefail
bin_dir=$1 script=$2
export PATH="$bin_dir:$PATH"
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
# shellcheck disable=SC1090
source "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch prog.bas prog.zep prog.ini notes.txt

failures=0
# complete WORDS...: the candidates for the last word, one per line, sorted.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  # bash splits "--opt=value" at "=" into three words; the line itself has no blanks there.
  COMP_LINE=${COMP_LINE// = /=}
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _zepbc zepbc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect_offers() {
  local description=$1 expected=$2
  shift 2
  local got
  got=$(complete_words "$@")
  local word
  for word in $expected; do
    if ! grep -qxF -- "$word" <<<"$got"; then
      echo "FAIL: $description: '$*' does not offer '$word' (offers: $(tr '\n' ' ' <<<"$got"))"
      failures=$((failures + 1))
    fi
  done
}
expect_not_offers() {
  local description=$1 unexpected=$2
  shift 2
  local got
  got=$(complete_words "$@")
  if grep -qxF -- "$unexpected" <<<"$got"; then
    echo "FAIL: $description: '$*' offers '$unexpected'"
    failures=$((failures + 1))
  fi
}

# Every command of the summary is offered after `zepbc `.
commands=$(zepbc --help | awk '/^Commands:/ { listing = 1; next } listing && NF == 0 { listing = 0 } listing { print $1 }')
[ -n "$commands" ] || { echo "FAIL: zepbc --help lists no commands"; failures=$((failures + 1)); }
expect_offers "commands" "$commands --help --version" zepbc ""
expect_offers "a command by its start" "compile" zepbc comp
expect_offers "options of compile" "--target --raw" zepbc compile --
expect_offers "target values" "alder birch cedar" zepbc compile --target ""
expect_offers "BASIC programs for compile" "prog.bas" zepbc compile ""
expect_not_offers "no object program for compile" "prog.zep" zepbc compile ""
expect_offers "object programs for dump" "prog.zep" zepbc dump ""
expect_not_offers "no program text for dump" "prog.bas" zepbc dump ""
expect_offers "settings subcommands" "show init" zepbc settings ""
expect_offers "settings files for settings show" "prog.ini" zepbc settings show ""
expect_offers "baud rates for download" "115200 9600" zepbc download --baud ""
expect_offers "programs and object programs for download" "prog.bas prog.zep" zepbc download --port /dev/ttyS0 ""
expect_offers "options of a subcommand" "--target --reader" zepbc settings init --
expect_offers "templates for new" "minimal dbf-lookup" zepbc new --template ""
expect_offers "a joined option's values" "listing gcc" zepbc compile --diagnostics = ""

# The word before the cursor is the user's: it is matched as the text it is, never as a
# pattern or a command. A "/" once broke a sed expression onto the terminal, and a crafted
# word ran a command through sed's "e".
expect_quiet() {
  local description=$1
  shift
  local noise
  noise=$(complete_words "$@" 2>&1 >/dev/null)
  if [[ -n $noise ]]; then
    echo "FAIL: $description: '$*' printed: $noise"
    failures=$((failures + 1))
  fi
  if [[ -e pwned ]]; then
    echo "FAIL: $description: '$*' ran a command"
    failures=$((failures + 1))
    rm -f pwned
  fi
}
expect_quiet "a slash in the previous word" zepbc compile "--tar/get" ""
expect_quiet "a crafted previous word" zepbc compile "--target|x/y/;e touch pwned;s/z" ""
expect_quiet "brackets in the previous word" zepbc compile "--target[" ""
expect_not_offers "a pattern is no option name" "alder" zepbc compile "--tar.et" ""
expect_not_offers "an alternation is no option name" "alder" zepbc compile "--target|x" ""

if ((failures)); then
  echo "$failures completion check(s) failed"
  exit 1
fi
echo "completion: all checks passed"
