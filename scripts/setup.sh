#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those missing.
# Run by the other scripts; uses sudo when not root. Packages named as arguments
# are installed too (a script that needs more than the build, such as Lua's compiler).
set -euo pipefail

ZEPBC_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libgl-dev
  clang libclang-rt-14-dev
  nlohmann-json3-dev neovim emacs-nox elpa-eglot
  help2man dpkg-dev lintian appstream desktop-file-utils shared-mime-info bash-completion file
  "$@"
)

missing=()
for package in "${ZEPBC_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
