#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor under Wine, on the X display wine_ctest.sh provides: the test
# host opens it in a host window and waits; the screenshot is taken from the
# X server, as a user would see the screen; then the host checks it and drags
# a knob.
#   editor_screenshot.sh <emulator> <test host> <plug-in> <panel image> <output folder>
# The plug-in (a library, or a VST3 bundle) is run from a folder of the
# output folder (a copy of it when it lies elsewhere) so that nothing but
# what lies beside it is found there.
set -eu
emulator=$1 host=$2 plugin=$3 panel=$4 out=$5
mkdir -p "$out"
if [ "$(cd "$(dirname "$plugin")" && pwd)" != "$(cd "$out" && pwd)" ]; then
  rm -rf "$out/$(basename "$plugin")"
  cp -R "$plugin" "$out/"
fi
plugin="$out/$(basename "$plugin")"
rm -f "$out/ready" "$out/go" "$out/screen.png"

timeout 300 "$emulator" "$host" editor "$plugin" "$panel" "$out/screen.png" "$out/ready" "$out/go" &
pid=$!
tries=0
until [ -f "$out/ready" ]; do
  tries=$((tries + 1))
  if ! kill -0 "$pid" 2>/dev/null || [ "$tries" -gt 600 ]; then
    echo "the editor did not show" >&2
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    exit 1
  fi
  sleep 0.1
done
timeout 60 import -display "$DISPLAY" -window root "$out/screen.png"
touch "$out/go"
wait "$pid"
