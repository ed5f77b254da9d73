#!/usr/bin/env bash
# The VS Code extension in editors/vscode: installs its npm packages as the lock file has
# them, runs its unit tests and the grammar tests (assertions, and snapshots of every
# example), packages the .vsix files (generic, linux-x64, win32-x64 when zepbc.exe is built,
# whose contents are then checked under Wine) and runs the end-to-end tests. A registry that cannot be reached in time skips this part with a notice, except in
# CI (CI=true), where the registry is reachable and a skip would hide a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
extension=$root/editors/vscode
install_seconds=${ZEPBC_NPM_TIMEOUT:-300}

skip() {
  if [ "${CI:-}" = true ]; then
    echo "VS Code extension: $1" >&2
    exit 1
  fi
  echo "== VS Code extension: skipped ($1)"
  exit 0
}

command -v npm >/dev/null || skip "npm is not installed"
cd "$extension"
installed=false
for attempt in 1 2; do
  if timeout "$install_seconds" npm ci --no-audit --no-fund --prefer-offline --loglevel=error; then
    installed=true
    break
  fi
  echo "npm ci failed (attempt $attempt)" >&2
done
$installed || skip "its npm packages could not be installed"

echo "== VS Code extension: unit and grammar tests"
# The command tests run the zepbc and the terminal simulator of this build.
ZEPBC=${ZEPBC:-$root/build/bin/zepbc} npm test --silent
echo "== VS Code extension: packages"
rm -f ./*.vsix
# The generic package (zepbc from PATH), and one per platform with its zepbc: linux-x64 from
# build/, win32-x64 from build-windows/ (scripts/build-windows.sh), each skipped with a notice
# when its executable has not been built.
node tools/package.js generic linux-x64 win32-x64
[ -s tamsel-basic.vsix ] || { echo "no .vsix was written" >&2; exit 1; }
[ -s tamsel-basic-linux-x64.vsix ] || { echo "no linux-x64 .vsix was written" >&2; exit 1; }
if [ -s tamsel-basic-win32-x64.vsix ]; then
  bash "$root/scripts/check_vscode_win32_package.sh" tamsel-basic-win32-x64.vsix
fi

bash "$root/scripts/test_vscode_e2e.sh"
