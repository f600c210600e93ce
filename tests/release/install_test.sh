#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build's plug-in and zeft-host under an empty DESTDIR with the
# prefix /usr, as `make install DESTDIR=... PREFIX=/usr` does, and checks
# the layout, the stripped binaries and their modes; installs again over
# it; then uninstalls and checks that exactly the installed files went,
# beside another plug-in's that stay. Run from the top of the source tree.
#   install_test.sh BUILD_FOLDER
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/destdir/usr
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
files() { (cd "$work/destdir" && find . -type f -printf '%m %P\n' | LC_ALL=C sort); }

# The README tells users which version they read about.
version=$(cat VERSION)
grep -qx "Version $version." README.md || fail "README.md does not say 'Version $version.'"

scripts/release/install.sh install "$build" "$root" >/dev/null
expected="644 usr/lib/clap/ZEFT.clap
644 usr/lib/lv2/ZEFT.lv2/ZEFT.so
644 usr/lib/lv2/ZEFT.lv2/ZEFT.ttl
644 usr/lib/lv2/ZEFT.lv2/manifest.ttl
644 usr/lib/vst/ZEFT.so
644 usr/lib/vst3/ZEFT.vst3/Contents/x86_64-linux/ZEFT.so
644 usr/share/doc/zeft/LICENSE
644 usr/share/doc/zeft/README.md
644 usr/share/doc/zeft/THIRD_PARTY.md
644 usr/share/man/man1/zeft-host.1
755 usr/bin/zeft-host"
[ "$(files)" = "$expected" ] || fail "installed files (mode, path):
$(files)
expected:
$expected"

vst3=$root/lib/vst3/ZEFT.vst3
for binary in "$root/bin/zeft-host" "$root/lib/vst/ZEFT.so" "$vst3/Contents/x86_64-linux/ZEFT.so" \
  "$root/lib/lv2/ZEFT.lv2/ZEFT.so" "$root/lib/clap/ZEFT.clap"; do
  sections=$(readelf -SW "$binary" | grep -oE ' \.(symtab|debug_[a-z]+|comment) ' || true)
  [ -z "$sections" ] || fail "$binary is not stripped: it has$sections"
done
# The stripped pair still works together.
"$root/bin/zeft-host" info "$root/lib/vst/ZEFT.so" >"$work/info.txt" 2>&1 ||
  fail "the installed zeft-host cannot load the installed plug-in: $(cat "$work/info.txt")"
grep -q 'ZEFT' "$work/info.txt" || fail "zeft-host info shows no ZEFT: $(cat "$work/info.txt")"
"$root/bin/zeft-host" info "$vst3" >"$work/info.txt" 2>&1 ||
  fail "the installed zeft-host cannot load the installed VST3 bundle: $(cat "$work/info.txt")"

# Installing again replaces the files in place.
scripts/release/install.sh install "$build" "$root" >/dev/null
[ "$(files)" = "$expected" ] || fail "a second install leaves: $(files)"

# Another plug-in and another package's documents share the folders.
touch "$root/lib/vst/Other.so"
mkdir -p "$root/share/doc/other" && touch "$root/share/doc/other/README"
scripts/release/install.sh uninstall "$build" "$root" >/dev/null
left="0 usr/lib/vst/Other.so
0 usr/share/doc/other/README"
[ "$(files | sed 's/^[0-9]*/0/')" = "$left" ] || fail "uninstall leaves: $(files)"
[ ! -e "$root/share/doc/zeft" ] || fail "uninstall leaves the folder share/doc/zeft"
# Nothing to remove is no error.
scripts/release/install.sh uninstall "$build" "$root" >/dev/null || fail "a second uninstall fails"

[ $failures -eq 0 ] || exit 1
echo "install and uninstall lay out and remove exactly the release's files"
