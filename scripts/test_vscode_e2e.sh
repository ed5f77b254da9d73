#!/usr/bin/env bash
# The VS Code extension's end-to-end tests in a real VS Code: code-server (the browser build of
# VS Code) on 127.0.0.1, driven by headless Chromium through puppeteer-core. Installs what it
# needs, keeps its npm packages and caches in build/vscode-e2e, and runs every
# editors/vscode/test/e2e/*.e2e.js with node's test runner against a packaged .vsix.
#
#   ZEPBC_E2E_VSIX   the package to install (default: editors/vscode/tamsel-basic.vsix)
#   ZEPBC_E2E_ZEPBC  the zepbc the tests' VS Code is set to (default: build/bin/zepbc)
#
# code-server 4.100.3 is its last release for Node.js 20 and needs exactly that major version.
# On another Node.js the tests are skipped with a notice naming it (a machine property, not a
# fault of the change under test).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
e2e_sources=$root/editors/vscode/test/e2e
cache=${ZEPBC_E2E_CACHE:-$root/build/vscode-e2e}
install_seconds=${ZEPBC_NPM_TIMEOUT:-600}
vsix=${ZEPBC_E2E_VSIX:-$root/editors/vscode/tamsel-basic.vsix}
zepbc=${ZEPBC_E2E_ZEPBC:-$root/build/bin/zepbc}

# Chromium to drive; the headers code-server's native modules are built against; Debian's rg
# stands in for the ripgrep binary that an install would otherwise download.
bash "$root/scripts/setup.sh" chromium libkrb5-dev libxkbfile-dev libsecret-1-dev libx11-dev ripgrep

if ! command -v node >/dev/null; then
  echo "== VS Code end-to-end tests: skipped (Node.js 20 is not installed)"
  exit 0
fi
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" != 20 ]; then
  echo "== VS Code end-to-end tests: skipped (code-server 4.100.3 needs Node.js 20; this machine has $(node --version))"
  exit 0
fi
[ -s "$vsix" ] || { echo "no extension package at $vsix" >&2; exit 1; }
[ -x "$zepbc" ] || { echo "no zepbc at $zepbc" >&2; exit 1; }

mkdir -p "$cache"
cp "$e2e_sources/package.json" "$e2e_sources/package-lock.json" "$cache/"
# @vscode/ripgrep's install looks for its release asset in a download cache under TMPDIR before
# it asks the network: the asset it wants, made from Debian's rg.
export TMPDIR=$cache/tmp
ripgrep_cache=$TMPDIR/vscode-ripgrep-cache-1.15.11
ripgrep_asset=$ripgrep_cache/ripgrep-v13.0.0-10-x86_64-unknown-linux-musl.tar.gz
if [ ! -s "$ripgrep_asset" ]; then
  mkdir -p "$ripgrep_cache"
  staged=$(mktemp -d)
  cp /usr/bin/rg "$staged/rg"
  tar czf "$ripgrep_asset" -C "$staged" rg
  rm -rf "$staged"
fi

if ! cmp -s "$cache/package-lock.json" "$cache/installed-lock.json" 2>/dev/null \
   || [ ! -x "$cache/node_modules/.bin/code-server" ]; then
  echo "== VS Code end-to-end tests: installing code-server and puppeteer-core"
  # As root, npm runs install scripts only with unsafe-perm; node-pty's build calls npx
  # node-gyp, which asks before it installs; puppeteer-core must not fetch a browser.
  (cd "$cache" && npm_config_unsafe_perm=true npm_config_yes=true PUPPETEER_SKIP_DOWNLOAD=1 \
    timeout "$install_seconds" npm ci --no-audit --no-fund --loglevel=error)
  # What was installed, so that the next run installs again only when the lock changed.
  cp "$cache/package-lock.json" "$cache/installed-lock.json"
fi

echo "== VS Code end-to-end tests"
export ZEPBC_E2E_CODE_SERVER=$cache/node_modules/.bin/code-server
export ZEPBC_E2E_VSIX=$vsix
export ZEPBC_E2E_ZEPBC=$zepbc
export ZEPBC_E2E_ROOT=$root
export ZEPBC_E2E_SCREENSHOTS=${ZEPBC_E2E_SCREENSHOTS:-$cache/screenshots}
export NODE_PATH=$cache/node_modules
mkdir -p "$ZEPBC_E2E_SCREENSHOTS"
# One VS Code at a time: each test file starts its own code-server and browser.
node --test --test-concurrency=1 --test-timeout=300000 "$e2e_sources"/*.e2e.js
