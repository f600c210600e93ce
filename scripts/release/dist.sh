#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The release archives, reproducibly (the same bytes from the same build):
#   dist.sh LINUX_BUILD WINDOWS_BUILD OUT_FOLDER
# writes OUT_FOLDER/ZEFT-VERSION-linux-x86_64.tar.gz and
# OUT_FOLDER/ZEFT-VERSION-windows-x64.zip. Every entry carries the time of
# the last commit (or SOURCE_DATE_EPOCH), entries go in name order, owners
# are root and modes do not follow the umask. Run from the top of the
# source tree.
set -eu
. scripts/release/contents.sh
. scripts/release/layout.sh
linux_build=$1
windows_build=$2
out=$3
version=$(cat VERSION)
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
# Stripping a DLL writes this time into its header, not the clock's.
export SOURCE_DATE_EPOCH="$epoch"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"

linux=ZEFT-$version-linux-x86_64
lay_out "$(linux_contents "$linux_build")" "$stage/$linux" flat
tar -C "$stage" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode=u+rwX,go+rX,go-w --format=gnu -cf - "$linux" |
  gzip -9n >"$out/$linux.tar.gz.new"
mv -f "$out/$linux.tar.gz.new" "$out/$linux.tar.gz"

windows=ZEFT-$version-windows-x64
lay_out "$(windows_contents "$windows_build")" "$stage/$windows" flat
find "$stage/$windows" -exec touch -h -d "@$epoch" {} +
# -X leaves out the owner and the access times; zip writes local times.
(cd "$stage" && find "$windows" -type f | LC_ALL=C sort |
  TZ=UTC zip -X -D -9 -q "$stage/$windows.zip" -@)
mv -f "$stage/$windows.zip" "$out/$windows.zip"

for archive in "$out/$linux.tar.gz" "$out/$windows.zip"; do
  echo "$archive: $(wc -c <"$archive") bytes"
done
