#!/usr/bin/env bash
# Start-up benchmark: how long zepbc-ide takes from its start to the first painted window,
# against a bare Qt main window holding an empty QScintilla editor, started alternately,
# side by side on the same display. Prints the median and the quartiles of each and the ratio.
#
#   bash scripts/startup-bench.sh [RUNS]    (default 30 runs of each)
#
# Uses the build in build/ (ZEPBC_BUILD_DIR to choose another). Without a display it starts
# Xvfb with openbox for the runs; QT_QPA_PLATFORM=offscreen measures without any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEPBC_BUILD_DIR:-$root/build}
runs=${1:-30}
ninja -C "$build" zepbc-ide zepbc_bare_editor_window >/dev/null

started=()
cleanup() { for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  started+=($!)
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 &
  started+=($!)
  sleep 0.5
fi

# A private data and configuration folder, as a first start has.
home=$(mktemp -d)
trap 'cleanup; rm -rf "$home"' EXIT

python3 - "$runs" "$build/bin/zepbc-ide" "$build/bin/zepbc_bare_editor_window" "$home" <<'PY'
import os, statistics, subprocess, sys, time

runs, ide, bare, home = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
SETTLE_SECONDS = 0.1
env = dict(os.environ, ZEPBC_IDE_FIRST_PAINT_EXIT="1", HOME=home,
           XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_DATA_HOME=os.path.join(home, "data"))

def first_paint_ms(program):
    start = time.perf_counter()
    child = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    line = child.stdout.readline()
    elapsed = (time.perf_counter() - start) * 1000
    child.wait(timeout=30)
    if line.strip() != b"first-paint":
        sys.exit(f"{program} did not report its first paint")
    # The window system and the window manager finish with the window after the program has
    # gone (what it sent last, the frame's removal); the next start must not pay for that.
    time.sleep(SETTLE_SECONDS)
    return elapsed

# One of each first, unmeasured: the files are in the page cache for every measured run.
first_paint_ms(ide)
first_paint_ms(bare)
times = {"zepbc-ide": [], "bare window": []}
for _ in range(runs):
    times["zepbc-ide"].append(first_paint_ms(ide))
    times["bare window"].append(first_paint_ms(bare))

def summary(values):
    q = statistics.quantiles(values, n=4)
    return f"median {statistics.median(values):6.1f} ms  (quartiles {q[0]:.1f} .. {q[2]:.1f})"

print(f"first paint after start, {runs} runs each, platform {os.environ.get('QT_QPA_PLATFORM', 'xcb')}:")
for name, values in times.items():
    print(f"  {name:12s} {summary(values)}")
ratio = statistics.median(times["zepbc-ide"]) / statistics.median(times["bare window"])
print(f"  ratio        {ratio:.2f} (aim: at most 1.20)")
PY
