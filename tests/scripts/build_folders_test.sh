#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every make target that configures a build folder configures it with the
# same flags that change how code compiles, so that switching between
# targets (make, make check, make test, make dist) never rebuilds a tree:
# build_folders_test.sh SOURCE_DIR.
set -u
cd "$1" || exit 1
targets="plugin build build-windows check test tsan fuzz bench dist deb demo install"
# One line per configuration: the folder, then its compile-changing flags.
configurations=$(make -n $targets 2>/dev/null | awk '
  /cmake -S \./ {
    folder = ""; flags = ""
    for (i = 1; i <= NF; i++) {
      if ($i == "-B") folder = $(i + 1)
      if ($i ~ /^(CC|CXX)=/ || $i ~ /^-D(CMAKE_BUILD_TYPE|CMAKE_TOOLCHAIN_FILE|ZEFT_WERROR|ZEFT_SANITIZE|ZEFT_FUZZ)=/) flags = flags " " $i
    }
    print folder flags
  }' | sort -u)
[ -n "$configurations" ] || { echo "FAIL: make -n configured nothing" >&2; exit 1; }
shared=$(echo "$configurations" | awk '{print $1}' | uniq -d)
if [ -n "$shared" ]; then
  echo "FAIL: folders configured with different flags by different targets:" >&2
  echo "$configurations" | grep -F "$shared" >&2
  exit 1
fi
