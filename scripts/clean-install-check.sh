#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 system (a debootstrap chroot, made on
# first use) and runs it there: zepbc --version, a compile of an installed example, and the
# IDE starting offscreen. Needs root, debootstrap and the Debian mirror.
# Usage: scripts/clean-install-check.sh PACKAGE.deb [CHROOT_DIR]
set -euo pipefail
deb=$(realpath "$1")
chroot_dir=${2:-/var/tmp/zepbc-bookworm-chroot}
if [ "$(id -u)" -ne 0 ]; then echo "needs root (debootstrap, chroot)" >&2; exit 2; fi
if [ ! -x "$chroot_dir/bin/bash" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
  debootstrap --variant=minbase bookworm "$chroot_dir" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$chroot_dir/proc"
trap 'umount "$chroot_dir/proc"' EXIT
cp "$deb" "$chroot_dir/tmp/"
name=$(basename "$deb")
in_chroot() { chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_chroot apt-get update -qq
in_chroot bash -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/$name >/tmp/install.log 2>&1 || { cat /tmp/install.log; exit 1; }"
echo "== installed: $(in_chroot dpkg-query -W -f='${Package} ${Version}' zepbc)"
echo "== zepbc --version"
in_chroot zepbc --version
echo "== zepbc compile of an installed example"
in_chroot zepbc compile -o /tmp/grading.zep /usr/share/zepbc/examples/grading.bas
in_chroot zepbc dump /tmp/grading.zep | head -n 5
echo "== zepbc-ide --version"
in_chroot zepbc-ide --version
echo "== zepbc-ide starting offscreen (ended after 5 s)"
set +e
in_chroot bash -c 'cp /usr/share/zepbc/examples/grading.bas /tmp/ && mkdir -p -m 700 /tmp/xdg && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/xdg timeout 5 zepbc-ide /tmp/grading.bas'
status=$?
set -e
if [ "$status" -eq 124 ]; then echo "the IDE was running when stopped"; else echo "the IDE ended with status $status"; exit 1; fi
