#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Linux release from a build folder under a prefix, or removes
# exactly what it installs:
#   install.sh install|uninstall BUILD_FOLDER ROOT
# ROOT is the prefix, behind DESTDIR when one is given (/usr/local,
# /tmp/stage/usr). Run from the top of the source tree.
set -eu
. scripts/release/contents.sh
. scripts/release/layout.sh
action=$1
contents=$(linux_contents "$2")
root=$3

case $action in
  install)
    lay_out "$contents" "$root"
    printf '%s\n' "$contents" | while read -r kind item folder; do
      echo "installed $root/$folder/$(basename "$item")"
    done
    ;;
  uninstall)
    # The items, then the folders of the project's own name they leave
    # empty; folders that other software shares (bin, lib/vst) stay.
    printf '%s\n' "$contents" | while read -r kind item folder; do
      target="$root/$folder/$(basename "$item")"
      if [ -e "$target" ]; then
        rm -rf "$target"
        echo "removed $target"
      fi
      case $folder in
        *zeft*) rmdir "$root/$folder" 2>/dev/null || true ;;
      esac
    done
    ;;
  *)
    echo "usage: install.sh install|uninstall BUILD_FOLDER ROOT" >&2
    exit 2
    ;;
esac
