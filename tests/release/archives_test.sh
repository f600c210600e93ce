#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the release archives twice, a second apart, and checks that both
# runs give the same bytes; that each archive holds exactly the release's
# files; and that the binaries in them are stripped, the DLL still exporting
# its entry points and carrying its images and version. Run from the top
# of the source tree.
#   archives_test.sh LINUX_BUILD WINDOWS_BUILD
set -eu
linux_build=$1
windows_build=$2
version=$(cat VERSION)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

linux=ZEFT-$version-linux-x86_64
windows=ZEFT-$version-windows-x64
scripts/release/dist.sh "$linux_build" "$windows_build" "$work/first"
# The staged copies of the second run are a second younger.
sleep 1
scripts/release/dist.sh "$linux_build" "$windows_build" "$work/second" >/dev/null
for archive in "$linux.tar.gz" "$windows.zip"; do
  cmp -s "$work/first/$archive" "$work/second/$archive" || fail "$archive differs between two runs"
done

listing=$(tar -tvzf "$work/first/$linux.tar.gz" | awk '{print $1, $2, $6}')
expected="drwxr-xr-x 0/0 $linux/
-rw-r--r-- 0/0 $linux/LICENSE
-rw-r--r-- 0/0 $linux/README.md
-rw-r--r-- 0/0 $linux/THIRD_PARTY.md
-rw-r--r-- 0/0 $linux/ZEFT.clap
drwxr-xr-x 0/0 $linux/ZEFT.lv2/
-rw-r--r-- 0/0 $linux/ZEFT.lv2/ZEFT.so
-rw-r--r-- 0/0 $linux/ZEFT.lv2/ZEFT.ttl
-rw-r--r-- 0/0 $linux/ZEFT.lv2/manifest.ttl
-rw-r--r-- 0/0 $linux/ZEFT.so
drwxr-xr-x 0/0 $linux/ZEFT.vst3/
drwxr-xr-x 0/0 $linux/ZEFT.vst3/Contents/
drwxr-xr-x 0/0 $linux/ZEFT.vst3/Contents/x86_64-linux/
-rw-r--r-- 0/0 $linux/ZEFT.vst3/Contents/x86_64-linux/ZEFT.so
-rwxr-xr-x 0/0 $linux/zeft-host
-rw-r--r-- 0/0 $linux/zeft-host.1"
[ "$listing" = "$expected" ] || fail "the Linux archive holds:
$listing
expected:
$expected"

listing=$(unzip -Z1 "$work/first/$windows.zip")
expected="$windows/INSTALL-Windows.txt
$windows/LICENSE
$windows/README.md
$windows/THIRD_PARTY.md
$windows/ZEFT.clap
$windows/ZEFT.dll
$windows/ZEFT.vst3/Contents/x86_64-win/ZEFT.vst3"
[ "$listing" = "$expected" ] || fail "the Windows archive holds:
$listing
expected:
$expected"

mkdir "$work/unpacked"
tar -xzf "$work/first/$linux.tar.gz" -C "$work/unpacked"
unzip -q "$work/first/$windows.zip" -d "$work/unpacked"
for binary in "$linux/ZEFT.so" "$linux/ZEFT.vst3/Contents/x86_64-linux/ZEFT.so" \
  "$linux/ZEFT.lv2/ZEFT.so" "$linux/ZEFT.clap" "$linux/zeft-host"; do
  sections=$(readelf -SW "$work/unpacked/$binary" | grep -oE ' \.(symtab|debug_[a-z]+) ' || true)
  [ -z "$sections" ] || fail "$binary is not stripped: it has$sections"
done
dll=$work/unpacked/$windows/ZEFT.dll
vst3=$work/unpacked/$windows/ZEFT.vst3/Contents/x86_64-win/ZEFT.vst3
clap=$work/unpacked/$windows/ZEFT.clap
for binary in "$dll" "$vst3" "$clap"; do
  sections=$(x86_64-w64-mingw32-objdump -h "$binary" | grep -oE ' \.debug_[a-z]+ ' || true)
  [ -z "$sections" ] || fail "$(basename "$binary") is not stripped: it has$sections"
done
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DDLL="$dll" \
  -P tests/windows/check_exports.cmake || fail "the shipped ZEFT.dll's exports or imports"
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DDLL="$vst3" "-DEXPORTS=GetPluginFactory;InitDll;ExitDll" \
  -P tests/windows/check_exports.cmake || fail "the shipped ZEFT.vst3's exports or imports"
cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DDLL="$clap" -DEXPORTS=clap_entry \
  -P tests/windows/check_exports.cmake || fail "the shipped ZEFT.clap's exports or imports"
cmake -DWINDRES=x86_64-w64-mingw32-windres -DDLL="$dll" -DVERSION="$version" \
  -P tests/windows/check_version_resource.cmake || fail "the shipped ZEFT.dll's resources"
cmake -DWINDRES=x86_64-w64-mingw32-windres -DDLL="$vst3" -DVERSION="$version" -DFORMAT=VST3 \
  -DFILE_NAME=ZEFT.vst3 -P tests/windows/check_version_resource.cmake ||
  fail "the shipped ZEFT.vst3's resources"
cmake -DWINDRES=x86_64-w64-mingw32-windres -DDLL="$clap" -DVERSION="$version" -DFORMAT=CLAP \
  -DFILE_NAME=ZEFT.clap -P tests/windows/check_version_resource.cmake ||
  fail "the shipped ZEFT.clap's resources"

[ $failures -eq 0 ] || exit 1
echo "both archives are reproducible and hold exactly the release, stripped"
