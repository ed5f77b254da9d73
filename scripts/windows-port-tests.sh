#!/usr/bin/env bash
# Downloads and the monitor of zepbc.exe under Wine, over COM ports that Wine maps to
# pseudo-terminals, against the project's terminal simulator (and an echoing far end for the
# monitor); each result is compared with what the Linux zepbc does against the same far end.
# Every test has a Wine prefix of its own in which each COM port it uses is mapped to its own
# pseudo-terminal and every other one is disabled.
# Usage: windows-port-tests.sh WORK_FOLDER ZEPBC_EXE LINUX_BIN_FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$1
exe=$2
bin=$3
template=${ZEPBC_WINE_TEMPLATE:?the template prefix (scripts/test-windows.sh makes it)}

# scripts/test-windows.sh, which runs this, hides the machine's serial devices first where it
# can (ZEPBC_PORTS_ISOLATED).
if [ -z "${ZEPBC_PORTS_ISOLATED:-}" ]; then
  echo "note: no mount namespace here; only the COM port mapping keeps the tests off the machine's serial devices"
fi

program=$root/examples/grading.bas
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill -INT "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

# Starts a far end (the simulator, or the echo for the monitor) writing to $work/NAME.*, and
# sets `device` to its pseudo-terminal and `pid` to its process.
start_far_end() {
  local name=$1
  shift
  "$@" >"$work/$name.far" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do
    device=$(grep -o '/dev/pts/[0-9]*' "$work/$name.far" | head -1 || true)
    [ -n "$device" ] && return 0
    sleep 0.05
  done
  echo "$name: the far end did not start" >&2
  return 1
}
# start_simulator NAME [SIMULATOR OPTIONS...]
start_simulator() {
  local name=$1
  shift
  start_far_end "$name" "$bin/zepbc-simulate-terminal" --seconds 60 --frames "$work/$name.frames" "$@"
}
stop_far_end() {
  kill -INT "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# A new prefix with COMn mapped to the given pseudo-terminals ("COM1=/dev/pts/3" ...), and
# wineserver restarted so that the mapping is read; sets WINEPREFIX.
prefix_with_ports() {
  local name=$1
  shift
  export WINEPREFIX=$work/prefix-$name
  cp -a "$template" "$WINEPREFIX"
  {
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
    for mapping in "$@"; do printf '"%s"="%s"\n' "${mapping%%=*}" "${mapping#*=}"; done
  } >"$WINEPREFIX/ports.reg"
  wine regedit /S "$(winepath -w "$WINEPREFIX/ports.reg")"
  wineserver -k || true
  wineserver -w || true
  # A fresh wineserver reads the mapping; its device manager writes dosdevices a moment later.
  wine cmd /c exit 0 >/dev/null 2>&1
  for mapping in "$@"; do
    local link=$WINEPREFIX/dosdevices/$(echo "${mapping%%=*}" | tr 'A-Z' 'a-z')
    for _ in $(seq 100); do
      [ "$(readlink "$link")" = "${mapping#*=}" ] && break
      sleep 0.05
    done
    if [ "$(readlink "$link")" != "${mapping#*=}" ]; then
      echo "$name: Wine did not map ${mapping%%=*} to ${mapping#*=}" >&2
      return 1
    fi
  done
}
end_prefix() { wineserver -k || true; }

expect_download() {
  local what=$1 log=$2
  if ! grep -q "Download completely!" "$log"; then
    echo "$what: no \"Download completely!\"" >&2
    cat "$log" >&2
    return 1
  fi
}

# What the Linux zepbc sends: the frames the Windows downloads must equal.
start_simulator linux
"$bin/zepbc" download --port "$device" "$program" >"$work/linux.log" 2>&1
stop_far_end "$pid"
expect_download "Linux download" "$work/linux.log"

# One port, in each of the three ways a Windows user names it.
for form in COM1 1 '\\.\COM1'; do
  start_simulator single
  prefix_with_ports single "COM1=$device"
  wine "$exe" download --port "$form" "$(winepath -w "$program")" >"$work/single.log" 2>&1
  stop_far_end "$pid"
  end_prefix
  expect_download "download to --port $form" "$work/single.log"
  cmp "$work/linux.frames" "$work/single.frames"
  echo "download to --port $form: the terminal received the same frames as from Linux"
  rm -rf "$WINEPREFIX"
done

# Two ports at once.
start_simulator first
first=$pid first_device=$device
start_simulator second
prefix_with_ports two "COM1=$first_device" "COM2=$device"
wine "$exe" download --port COM1 --port COM2 "$(winepath -w "$program")" >"$work/two.log" 2>&1
stop_far_end "$first"
stop_far_end "$pid"
end_prefix
[ "$(grep -c "Download completely!" "$work/two.log")" -ge 2 ] || { cat "$work/two.log" >&2; exit 1; }
cmp "$work/linux.frames" "$work/first.frames"
cmp "$work/linux.frames" "$work/second.frames"
echo "download to COM1 and COM2 at once: both terminals received the same frames as from Linux"

# Cancel as an editor does it on Windows: the download's stdin is closed while the frames go
# out (a slow terminal: 400 ms before each reply), and it stops as on Ctrl+C.
start_simulator cancel --delay 400
prefix_with_ports cancel "COM1=$device"
status=0
(sleep 3.5) | wine "$exe" download --stop-on-input-end --port COM1 "$(winepath -w "$program")" >"$work/cancel.log" 2>&1 ||
  status=$?
stop_far_end "$pid"
end_prefix
frames=$(wc -l <"$work/cancel.frames")
if [ "$status" -ne 130 ] || ! grep -qx "Download cancelled." "$work/cancel.log" || [ "$frames" -lt 1 ] ||
  [ "$frames" -ge "$(wc -l <"$work/linux.frames")" ] || ! grep -q "^end marks: 0$" "$work/cancel.far"; then
  echo "download with stdin closed mid-way: exit status $status after $frames frames" >&2
  cat "$work/cancel.log" "$work/cancel.far" >&2
  exit 1
fi
echo "download to COM1 with stdin closed after $frames frames: \"Download cancelled.\", exit status 130, no end mark"

# The monitor: a typed line goes out, its echo comes back and is shown as on Linux.
monitor_echo() {
  local name=$1
  shift
  (printf 'hello monitor\n'; sleep 2) | timeout -s INT 4 "$@" >"$work/$name.monitor" 2>/dev/null || true
}
start_far_end echo-linux python3 "$root/scripts/pty-echo.py" 10
monitor_echo linux "$bin/zepbc" monitor --port "$device"
stop_far_end "$pid"
start_far_end echo-windows python3 "$root/scripts/pty-echo.py" 10
prefix_with_ports monitor "COM1=$device"
monitor_echo windows wine "$exe" monitor --port COM1
stop_far_end "$pid"
end_prefix
grep -q "hello monitor" "$work/linux.monitor"
cmp "$work/linux.monitor" "$work/windows.monitor"
echo "monitor on COM1: the echo of a typed line shown as on Linux"
