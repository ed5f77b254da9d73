#!/usr/bin/env bash
# The VS Code extension in editors/vscode: installs its npm packages as the lock file has
# them, runs the grammar tests (assertions, and snapshots of every example) and packages the
# .vsix. A registry that cannot be reached in time skips this part with a notice, except in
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

echo "== VS Code extension: grammar tests"
npm test --silent
echo "== VS Code extension: package"
rm -f tamsel-basic.vsix
npm run --silent package
[ -s tamsel-basic.vsix ] || { echo "no .vsix was written" >&2; exit 1; }

bash "$root/scripts/test_vscode_e2e.sh"
