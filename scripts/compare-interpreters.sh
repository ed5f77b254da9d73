#!/usr/bin/env bash
# Times `zepbc run` against two classic BASIC interpreters (Debian's brandy and yabasic) on
# the four programs in bench/interpreters/, whole processes taking turns, and prints for each
# the best of N runs and the ratio to the faster interpreter. The results must be equal where
# the three compute in the same types (whole numbers and strings); the reals differ by design,
# single precision here against double there, and are only shown.
#
#   scripts/compare-interpreters.sh [ZEPBC] [RUNS]   (default: build-dist/bin/zepbc, else build/bin/zepbc; 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
zepbc=${1:-}
if [ -z "$zepbc" ]; then
  zepbc="$root/build-dist/bin/zepbc"
  [ -x "$zepbc" ] || zepbc="$root/build/bin/zepbc"
fi
runs=${2:-5}
programs="$root/bench/interpreters"
# The two interpreters are needed only here, not by the build or the tests.
bash "$root/scripts/setup.sh" brandy yabasic
[ -x "$zepbc" ] || { echo "compare-interpreters.sh: no $zepbc (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs loop far beyond the default step limit.
steps=1000000000000

now_ns() { date +%s%N; }

# Runs one interpreter once in $work; prints "<milliseconds> <result>".
run_once() {
  local kind=$1 name=$2 start end result
  rm -f "$work/result.txt"
  start=$(now_ns)
  case $kind in
    zepbc) result=$("$zepbc" run --max-steps "$steps" "$programs/$name.bas" </dev/null 2>&1) || true ;;
    yabasic) result=$(yabasic "$programs/$name.yab" </dev/null 2>&1) || true ;;
    # This build draws its screen through SDL: no window, and the program writes its result
    # to a file.
    brandy) (cd "$work" && SDL_VIDEODRIVER=dummy brandy -quit "$programs/$name.bbc" </dev/null >/dev/null 2>&1)
            result=$(cat "$work/result.txt" 2>/dev/null || echo "(none)") ;;
  esac
  end=$(now_ns)
  echo "$(( (end - start) / 1000000 )) $result"
}

# Programs whose results are compared: those that compute in whole numbers and strings.
compared="mod_loops bubble_sort strings"
status=0
printf '%-12s %9s %9s %9s %7s  %s\n' program zepbc brandy yabasic ratio results
for name in mod_loops bubble_sort strings gosub_reals; do
  declare -A best=() result=()
  for ((round = 1; round <= runs; ++round)); do
    for kind in zepbc brandy yabasic; do
      read -r ms text < <(run_once "$kind" "$name")
      result[$kind]=$text
      if [ -z "${best[$kind]:-}" ] || [ "$ms" -lt "${best[$kind]}" ]; then best[$kind]=$ms; fi
    done
  done
  faster=${best[brandy]}
  [ "${best[yabasic]}" -lt "$faster" ] && faster=${best[yabasic]}
  ratio=$(awk -v a="${best[zepbc]}" -v b="$faster" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')
  check="${result[zepbc]} | ${result[brandy]} | ${result[yabasic]}"
  if [[ " $compared " == *" $name "* ]]; then
    if [ "${result[zepbc]}" = "${result[brandy]}" ] && [ "${result[zepbc]}" = "${result[yabasic]}" ]; then
      check="equal: ${result[zepbc]}"
    else
      check="DIFFER: $check"
      status=1
    fi
  else
    check="reals, not compared: $check"
  fi
  printf '%-12s %7sms %7sms %7sms %7s  %s\n' "$name" "${best[zepbc]}" "${best[brandy]}" "${best[yabasic]}" "$ratio" "$check"
  unset best result
done
exit $status
