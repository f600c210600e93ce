#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that the named targets need:
#   install-deps.sh [GROUP...]
# Each group is a list in scripts/packages/GROUP.txt (demo, check, test,
# windows, ardour, lv2, fuzz, release, bench); with no group, every list.
set -eu
lists=$(dirname "$0")/packages
if [ $# -eq 0 ]; then
  files=$(ls "$lists"/*.txt)
else
  files=""
  for group in "$@"; do
    [ -f "$lists/$group.txt" ] || { echo "no package list $lists/$group.txt" >&2; exit 2; }
    files="$files $lists/$group.txt"
  done
fi
# shellcheck disable=SC2086
wanted=$(grep -hv '^#' $files | tr -s ' \n' '\n' | sort -u)
missing=""
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -o DPkg::Lock::Timeout=600
# shellcheck disable=SC2086
apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 $missing
