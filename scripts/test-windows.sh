#!/usr/bin/env bash
# Cross-builds zepbc.exe and the test suite for Windows, runs the suite under Wine, then shows
# that zepbc.exe does what the Linux zepbc does: the same version, the same object programs
# for every example and target, the same check and run output, and downloads and the monitor
# over COM ports that Wine maps to pseudo-terminals (scripts/windows-port-tests.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZEPBC_JOBS:-$(nproc)}
linux_build=${ZEPBC_BUILD_DIR:-$root/build}
windows_build=${ZEPBC_WINDOWS_BUILD_DIR:-$root/build-windows}
# Everything under Wine runs where the machine's serial devices are hidden behind /dev/null
# (a mount namespace of its own, where one can be had): Wine maps a COM port to every serial
# device it finds, and no test may reach a real one.
if [ -z "${ZEPBC_PORTS_ISOLATED:-}" ] && unshare --mount true 2>/dev/null; then
  exec env ZEPBC_PORTS_ISOLATED=1 unshare --mount bash "$0" "$@"
fi
if [ -n "${ZEPBC_PORTS_ISOLATED:-}" ]; then
  for device in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM*; do
    if [ -e "$device" ] && ! mountpoint -q "$device"; then mount --bind /dev/null "$device"; fi
  done
fi
export WINEDEBUG=-all
# Wine without a display: no window is ever opened.
unset DISPLAY

work=$(mktemp -d)
cleanup() {
  for prefix in "$work"/prefix-*; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The template prefix is made once per build folder; each use gets a copy of its own. Every
# COM port is disabled in it, so that Wine maps none of them to a serial device of the machine;
# a test maps the ports it uses itself.
template=$windows_build/wine-template
export ZEPBC_WINE_TEMPLATE=$template
# With the tests, also where the folder was configured without them before.
ZEPBC_WINDOWS_BUILD_DIR=$windows_build ZEPBC_JOBS=$jobs bash "$root/scripts/build-windows.sh" -DZEPBC_BUILD_TESTS=ON
if [ ! -f "$template/.zepbc-ready" ]; then
  rm -rf "$template"
  WINEPREFIX=$template wineboot --init >/dev/null 2>&1
  {
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
    for n in $(seq 1 256); do printf '"COM%d"=""\n' "$n"; done
  } >"$work/no-ports.reg"
  WINEPREFIX=$template wine regedit /S "$(winepath -w "$work/no-ports.reg" 2>/dev/null)"
  WINEPREFIX=$template wineserver -w
  touch "$template/.zepbc-ready"
fi
new_prefix() {
  local prefix=$work/prefix-$1
  cp -a "$template" "$prefix"
  echo "$prefix"
}

echo "-- the test suite under Wine"
# No test of the suite opens a COM port: one prefix serves them all. A test process that Wine
# fails to start under a full machine (it ends at once, without a line of output) gets one more
# run; a test that fails fails both.
# A suite that lists no test (a folder built without them) must not pass for one.
[ "$(ctest --test-dir "$windows_build" -N | sed -n 's/^Total Tests: //p')" -gt 0 ]
WINEPREFIX=$(new_prefix suite) ctest --test-dir "$windows_build" --output-on-failure --parallel "$jobs" --timeout 300 \
  --repeat until-pass:2

# The Linux tools to compare with, and the terminal simulator the port tests play against.
if [ ! -x "$linux_build/bin/zepbc" ] || [ ! -x "$linux_build/bin/zepbc-simulate-terminal" ]; then
  ZEPBC_BUILD_DIR=$linux_build ZEPBC_JOBS=$jobs bash "$root/scripts/build.sh"
fi
linux=$linux_build/bin/zepbc
export WINEPREFIX
WINEPREFIX=$(new_prefix compare)
# Wine turns the arguments into UTF-16 by the locale's encoding: UTF-8, as the names are.
windows() { LC_ALL=C.UTF-8 wine "$windows_build/bin/zepbc.exe" "$@"; }

echo "-- zepbc.exe --version is Linux's"
[ "$(windows --version)" = "$("$linux" --version)" ]

echo "-- every example compiles to the same bytes for every target"
mkdir -p "$work/objects"
compiled=0
for program in "$root"/examples/*.bas; do
  name=$(basename "$program" .bas)
  for target in alder birch cedar; do
    windows compile --target "$target" -o "$(winepath -w "$work/objects/$name.$target.zep")" "$program" >/dev/null
    cmp "$work/objects/$name.$target.zep" "$root/tests/codegen/data/object_programs/reference/$name.$target.zep"
    compiled=$((compiled + 1))
  done
done
echo "$compiled object programs identical"

# Runs a command with both tools in the same folder, with the same relative names, and
# compares stdout, stderr and the exit status byte for byte.
same_as_linux() {
  local what=$1 input=$2
  shift 2
  local status=0
  (cd "$work/same" && "$linux" "$@" <"$input" >linux.out 2>linux.err) || status=$?
  echo "$status" >"$work/same/linux.status"
  status=0
  (cd "$work/same" && windows "$@" <"$input" >windows.out 2>windows.err) || status=$?
  echo "$status" >"$work/same/windows.status"
  for stream in out err status; do
    if ! cmp -s "$work/same/linux.$stream" "$work/same/windows.$stream"; then
      echo "$what: the $stream differs from Linux's" >&2
      diff <(od -c "$work/same/linux.$stream") <(od -c "$work/same/windows.$stream") >&2 || true
      return 1
    fi
  done
  echo "$what: the same stdout, stderr and exit status ($(cat "$work/same/linux.status"))"
}
mkdir -p "$work/same"
cp "$root/examples/grading.bas" "$work/same/"
printf 'A = 1\r\nPRINT 1 2\r\nFOR I = 1 TO 3\r\nX = \r\nWHILE\r\n' >"$work/same/faulty.bas"
printf '85\r\n42\r\n' >"$work/same/input.txt"
same_as_linux "check of a faulty program" /dev/null check faulty.bas
same_as_linux "check of an example, the report" /dev/null check grading.bas
same_as_linux "compile listing of a faulty program" /dev/null compile faulty.bas
# A name beyond ASCII, through the arguments, the wide file API and the messages.
unicode_name=$(printf '\xc3\xa9tiquette \xe6\x97\xa5')
cp "$work/same/faulty.bas" "$work/same/$unicode_name.bas"
same_as_linux "check of a program with a name beyond ASCII" /dev/null check --diagnostics=json "$unicode_name.bas"
cp "$root/examples/grading.bas" "$work/same/$unicode_name.bas"
same_as_linux "compile of a program with a name beyond ASCII" /dev/null compile "$unicode_name.bas"
[ -f "$work/same/$unicode_name.zep" ]
same_as_linux "run of an example" "$work/same/input.txt" run grading.bas
# A language client's session (stdin read through the reader thread on Windows).
frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
{
  frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}}'
  frame '{"jsonrpc":"2.0","method":"initialized","params":{}}'
  frame '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///x/p.bas","languageId":"tamsel-basic","version":1,"text":"A = 1\r\nPRINT 1 2\r\n"}}}'
  frame '{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///x/p.bas"},"position":{"line":1,"character":1}}}'
  frame '{"jsonrpc":"2.0","id":3,"method":"shutdown"}'
  frame '{"jsonrpc":"2.0","method":"exit"}'
} >"$work/same/lsp.in"
same_as_linux "a language server session" "$work/same/lsp.in" lsp
# A debug adapter's session: the example run to its end, its output sent as events.
printf '85\r\n' >"$work/same/score.txt"
{
  frame '{"seq":1,"type":"request","command":"initialize","arguments":{"adapterID":"zepbc"}}'
  frame '{"seq":2,"type":"request","command":"launch","arguments":{"program":"grading.bas","input":"score.txt","noDebug":true}}'
  frame '{"seq":3,"type":"request","command":"configurationDone"}'
  frame '{"seq":4,"type":"request","command":"disconnect"}'
} >"$work/same/dap.in"
same_as_linux "a debug adapter session" "$work/same/dap.in" debug
grep -q 'Grade' "$work/same/windows.out"

echo "-- downloads and the monitor over COM ports"
bash "$root/scripts/windows-port-tests.sh" "$work" "$windows_build/bin/zepbc.exe" "$linux_build/bin"

echo "-- the zip and the installer"
ZEPBC_WINDOWS_BUILD_DIR=$windows_build bash "$root/scripts/package-windows.sh" >"$work/packages"
zip_file=$(sed -n 1p "$work/packages")
installer=$(sed -n 2p "$work/packages")
mkdir -p "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip_file")
unzipped=$(echo "$work"/unzipped/zepbc-*)
for part in zepbc.exe README.txt examples/grading.bas templates/minimal.bas; do
  [ -f "$unzipped/$part" ] || { echo "the zip has no $part" >&2; exit 1; }
done
[ "$(windows --version)" = "$(wine "$unzipped/zepbc.exe" --version)" ]
echo "zip: the executable, the examples, the templates and the README; the executable runs"

# A silent install in each mode, with the PATH entry, a run of the installed zepbc through
# PATH, and a silent uninstall that leaves nothing of it in the files or the registry.
installer_round() {
  local mode=$1 folder=$2 key=$3 environment=$4
  WINEPREFIX=$(new_prefix "install-$mode")
  wine "$installer" /S "/$mode" /PATH
  wineserver -w
  local installed=$WINEPREFIX/drive_c/$folder/zepbc
  [ -f "$installed/zepbc.exe" ] && [ -f "$installed/examples/grading.bas" ] && [ -f "$installed/uninstall.exe" ]
  wine reg query "$environment" /v Path | grep -qi "$(winepath -w "$installed" | sed 's/\\/\\\\/g')"
  wine reg query "$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zepbc" /v QuietUninstallString >/dev/null
  wineserver -k || true  # a fresh start reads the new PATH
  [ "$(wine cmd /c zepbc --version | tr -d '\r')" = "$("$linux" --version)" ]
  local uninstall
  uninstall=$(winepath -w "$installed/uninstall.exe")
  wine "$uninstall" /S
  wineserver -w
  [ ! -e "$installed" ] || { echo "$mode: the uninstall left $(find "$installed")" >&2; return 1; }
  if wine reg query "$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zepbc" >/dev/null 2>&1; then
    echo "$mode: the uninstall left its registry key" >&2
    return 1
  fi
  if wine reg query "$environment" /v Path 2>/dev/null | grep -qi zepbc; then
    echo "$mode: the uninstall left zepbc on PATH" >&2
    return 1
  fi
  wineserver -k || true
  echo "installer, $mode: silent install, zepbc on PATH and run, silent uninstall leaves nothing"
}
installer_round CurrentUser "users/$(whoami)/AppData/Local/Programs" HKCU 'HKCU\Environment'
installer_round AllUsers "Program Files" HKLM 'HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
