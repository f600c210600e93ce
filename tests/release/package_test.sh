#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user meets it: lintian finds no error in it; once
# installed, Ardour 7 finds the plug-in where it looks by itself and renders
# through it what zeft-host renders; removed, it leaves nothing behind. It
# installs system-wide (as root), so it refuses to run over an installed
# zeft and removes its own however it ends. Run from the top of the source
# tree.
#   package_test.sh LINUX_BUILD
set -eu
build=$1
work=$(mktemp -d)
installed=false
cleanup() {
  if $installed; then dpkg --purge zeft >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

if dpkg-query -W -f='${Status}' zeft 2>/dev/null | grep -q 'ok installed'; then
  echo "a zeft package is installed already: remove it first (dpkg --purge zeft)"
  exit 1
fi

scripts/release/deb.sh "$build" "$work"
package=$(ls "$work"/zeft_*.deb)
lintian --fail-on error "$package" >"$work/lintian.log" 2>&1 || fail "lintian:
$(cat "$work/lintian.log")"
grep -v 'running with root privileges' "$work/lintian.log" || true

# What the package holds, and which of its folders are there before.
dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^\.\?$' >"$work/contents"
while read -r path; do
  [ -e "$path" ] && echo "$path"
done <"$work/contents" >"$work/there-before" || true

installed=true
dpkg -i "$package" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
for path in /usr/lib/vst/ZEFT.so /usr/lib/vst3/ZEFT.vst3/Contents/x86_64-linux/ZEFT.so \
  /usr/lib/lv2/ZEFT.lv2/ZEFT.so /usr/lib/lv2/ZEFT.lv2/manifest.ttl /usr/lib/clap/ZEFT.clap /usr/bin/zeft-host /usr/share/man/man1/zeft-host.1.gz \
  /usr/share/doc/zeft/README.md /usr/share/doc/zeft/THIRD_PARTY.md /usr/share/doc/zeft/copyright; do
  [ -f "$path" ] || fail "the package installs no $path"
done

for format in "LXVST /usr/lib/vst/ZEFT.so" "VST3 /usr/lib/vst3/ZEFT.vst3" "LV2 /usr/lib/lv2/ZEFT.lv2"; do
  # shellcheck disable=SC2086
  sh tests/ardour/ardour_test.sh --installed $format /usr/bin/zeft-host /usr/lib/vst/ZEFT.so \
    "$build/tests/ardour/render_check" || fail "the installed plug-in in Ardour ($format)"
done

dpkg --purge zeft >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
installed=false
while read -r path; do
  if [ -e "$path" ] && ! grep -qxF "$path" "$work/there-before"; then
    fail "removing the package leaves $path"
  fi
done <"$work/contents"

[ $failures -eq 0 ] || exit 1
echo "the package passes lintian, plays in Ardour from /usr/lib/vst, /usr/lib/vst3 and /usr/lib/lv2 and leaves nothing behind"
