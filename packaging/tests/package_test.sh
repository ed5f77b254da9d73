#!/usr/bin/env bash
# Checks the desktop integration files and the Debian package built from BUILD_DIR:
# desktop-file-validate, appstreamcli, the MIME definition, the manual pages against every
# command and option that --help lists, and the package (contents, lintian without errors).
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build_dir=$2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop="$source_dir/packaging/linux/org.tamsel.zepbc_ide.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"

metainfo="$build_dir/packaging/org.tamsel.zepbc_ide.metainfo.xml"
# Without the network: the screenshots' addresses are not fetched. Any warning fails.
appstream_out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
appstream_rc=$?
echo "$appstream_out"
((appstream_rc == 0)) || fail "appstreamcli validate"
grep -qE '^[WE]:' <<<"$appstream_out" && fail "appstreamcli reports warnings"

# The MIME definition is valid and maps both kinds of file. Its globs match without regard to
# case (*.bas also matches PROG.BAS), so the database keeps them in lower case.
mime_root="$work/mime"
mkdir -p "$mime_root/packages"
cp "$source_dir/packaging/linux/zepbc-mime.xml" "$mime_root/packages/zepbc.xml"
update-mime-database "$mime_root" >/dev/null 2>&1 || fail "update-mime-database"
grep -qF ':text/x-tamsel-basic:*.bas' "$mime_root/globs2" || fail "MIME glob *.bas missing"
grep -qF ':application/x-tamsel-object:*.zep' "$mime_root/globs2" || fail "MIME glob *.zep missing"
grep -q 'case-sensitive' "$source_dir/packaging/linux/zepbc-mime.xml" && fail "a MIME glob is case-sensitive"
grep -q '^text/x-tamsel-basic text/plain$' "$mime_root/subclasses" || fail "program text is not a kind of text/plain"
for type in text/x-tamsel-basic application/x-tamsel-object; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not name $type"
done

# The manual pages name every command and every option that --help lists.
zepbc="$build_dir/bin/zepbc"
page="$build_dir/packaging/man/zepbc.1"
[ -s "$page" ] || fail "no manual page $page"
plain_page=$(sed -e 's/\\-/-/g' -e 's/\\(.\{2\}//g' -e 's/\\f[BIRP]//g' "$page")
commands=$("$zepbc" --help | awk '/^Commands:/ { listing = 1; next } listing && NF == 0 { listing = 0 } listing { print $1 }')
[ -n "$commands" ] || fail "zepbc --help lists no commands"
for command in $commands; do
  grep -qF "zepbc $command" <<<"$plain_page" || grep -qE "^ *$command\b" <<<"$plain_page" ||
    fail "manual page lacks the command $command"
  for option in $("$zepbc" "$command" --help 2>/dev/null | grep -oE -- '(^|[ [,])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[ [,]//' | sort -u); do
    grep -qF -- "$option" <<<"$plain_page" || fail "manual page lacks $command's option $option"
  done
done
ide_page="$build_dir/packaging/man/zepbc-ide.1"
if [ -x "$build_dir/bin/zepbc-ide" ]; then
  [ -s "$ide_page" ] || fail "no manual page $ide_page"
  grep -q -- '--version' "$ide_page" 2>/dev/null || sed 's/\\-/-/g' "$ide_page" | grep -q -- '--version' ||
    fail "zepbc-ide's manual page lacks --version"
fi

# The package: built from this build folder, holding what a desktop needs, lintian-clean.
(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  fail "cpack -G DEB"
}
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
  contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
  for file in ./usr/bin/zepbc ./usr/bin/zepbc-ide \
    ./usr/share/applications/org.tamsel.zepbc_ide.desktop \
    ./usr/share/metainfo/org.tamsel.zepbc_ide.metainfo.xml \
    ./usr/share/mime/packages/zepbc.xml \
    ./usr/share/icons/hicolor/scalable/apps/zepbc-ide.svg \
    ./usr/share/man/man1/zepbc.1.gz ./usr/share/man/man1/zepbc-ide.1.gz \
    ./usr/share/bash-completion/completions/zepbc \
    ./usr/share/emacs/site-lisp/tamsel-basic-mode.el ./usr/share/emacs/site-lisp/tamsel-basic-keywords.el \
    ./usr/share/doc/zepbc/copyright; do
    grep -qxF "$file" <<<"$contents" || fail "package lacks $file"
  done
  for size in 16 22 24 32 48 64 128 256; do
    grep -qxF "./usr/share/icons/hicolor/${size}x${size}/apps/zepbc-ide.png" <<<"$contents" || fail "package lacks the ${size}px icon"
  done
  for example in "$source_dir"/examples/*.bas; do
    grep -qxF "./usr/share/zepbc/examples/$(basename "$example")" <<<"$contents" || fail "package lacks example $(basename "$example")"
  done
  for template in "$source_dir"/templates/*.bas; do
    grep -qxF "./usr/share/zepbc/templates/$(basename "$template")" <<<"$contents" || fail "package lacks template $(basename "$template")"
  done
  dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends was not computed from the binaries"
  lintian_out=$(lintian --fail-on error --allow-root "$deb" 2>&1)
  lintian_rc=$?
  echo "$lintian_out"
  ((lintian_rc == 0)) || fail "lintian reports errors"
else
  fail "no package was built"
fi

if ((failures)); then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "package: all checks passed"
