#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the Linux release:
#   deb.sh LINUX_BUILD OUT_FOLDER
# writes OUT_FOLDER/zeft_VERSION_ARCH.deb: the installation of install.sh
# under /usr, laid out as Debian's rules ask (compressed man pages and
# changelog, a copyright file), with the library dependencies that
# dpkg-shlibdeps finds in its binaries. Run from the top of the source tree.
set -eu
. scripts/release/contents.sh
. scripts/release/layout.sh
build=$1
out=$2
version=$(cat VERSION)
architecture=$(dpkg --print-architecture)
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH="$epoch"
maintainer=${ZEFT_MAINTAINER:-ZEFT developers <developers@zeft.invalid>}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps finds the package by its DEBIAN folder.
root=$work/debian/zeft
mkdir -p "$root/DEBIAN"
lay_out "$(linux_contents "$build")" "$root/usr"

docs=$root/usr/share/doc/zeft
# Debian keeps the GPL's text in /usr/share/common-licenses; the copyright
# file names it, and the licences of what the binaries carry.
rm -f "$docs/LICENSE"
cp scripts/release/debian/copyright "$docs/copyright"
cat >"$work/changelog" <<END
zeft ($version) unstable; urgency=medium

  * Release $version.

 -- $maintainer  $(date -u -R -d "@$epoch")
END
gzip -9nc "$work/changelog" >"$docs/changelog.gz"
find "$root/usr/share/man" -type f -name '*.[1-9]' -exec gzip -9n {} +
chmod 0644 "$docs"/*

# dpkg-shlibdeps reads a source package's control file: a stand-in will do.
printf 'Source: zeft\n\nPackage: zeft\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && find debian/zeft -type f | LC_ALL=C sort | while IFS= read -r file; do
  if is_elf "$file"; then printf -- '-e%s\n' "$file"; fi
done | xargs dpkg-shlibdeps -O | sed -n 's/^shlibs:Depends=//p')

(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
installed_size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s|@VERSION@|$version|" -e "s|@ARCHITECTURE@|$architecture|" \
    -e "s|@MAINTAINER@|$maintainer|" -e "s|@INSTALLED_SIZE@|$installed_size|" \
    -e "s|@DEPENDS@|$depends|" scripts/release/debian/control >"$root/DEBIAN/control"
chmod 0644 "$root/DEBIAN/md5sums" "$root/DEBIAN/control"
chmod -R u+rwX,go+rX,go-w "$root"
find "$root" -exec touch -h -d "@$epoch" {} +

mkdir -p "$out"
package=$out/zeft_${version}_$architecture.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package: $(wc -c <"$package") bytes"
