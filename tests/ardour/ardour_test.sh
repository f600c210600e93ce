#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# ZEFT.so in a real DAW: Ardour 7, headless, renders music through ZEFT with
# non-default settings; the render must equal `zeft-host process` on the
# same input and settings, and the saved session must reopen with ZEFT's
# settings, carried by the chunk ZEFT gave Ardour.
# Usage: ardour_test.sh [--installed] ZEFT_HOST ZEFT_SO RENDER_CHECK
# With --installed, ZEFT_SO is where Ardour looks by itself (/usr/lib/vst):
# no plug-in folder is configured, so Ardour's own search must find it.
set -eu
installed=false
if [ "$1" = --installed ]; then
  installed=true
  shift
fi
host=$1
plugin=$2
check=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Normalised values for Peak, Gain, Comp/Lim, Emphasis and Mode.
values="0.7 0.6 0.3 0.4 1.0"
settings="--set Peak=0.7n --set Gain=0.6n --set Comp/Lim=0.3n --set Emphasis=0.4n --set Mode=1.0n"

# A private home keeps Ardour's plug-in cache and settings out of the
# user's; the plug-in's folder, unless installed, must be known to every
# Ardour command.
export HOME="$work/home"
mkdir -p "$HOME"
if $installed; then
  unset LXVST_PATH
else
  export LXVST_PATH="$work/plugins"
  mkdir -p "$LXVST_PATH"
  cp "$plugin" "$LXVST_PATH/ZEFT.so"
  plugin="$LXVST_PATH/ZEFT.so"
  # Ardour trusts its scan of a plug-in only when the scan is newer than
  # the file, to the second.
  touch -d "1 minute ago" "$plugin"
fi
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f "$plugin" \
  >"$work/scan.log" 2>&1 || { cat "$work/scan.log"; exit 1; }

"$host" generate "$work/music.wav" --format float >/dev/null
frames=$("$check" frames "$work/music.wav")
# shellcheck disable=SC2086
ardour7-lua "$here/build_session.lua" "$work/session" zeft ZEFT "$work/music.wav" "$frames" \
  $values >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

# The export sometimes aborts while Ardour shuts down, after the file is
# written: the file decides.
ardour7-export -s 48000 -b float -o "$work/ardour.wav" "$work/session" zeft \
  >"$work/export.log" 2>&1 || true
[ -s "$work/ardour.wav" ] || { cat "$work/export.log"; echo "Ardour wrote no render"; exit 1; }

# Ardour runs about 2300 frames of silence through the plug-in before the
# export range. ZEFT looks for silence in windows of 3 frames, so the
# silence's length matters to its output; zeft-host is given the same
# silence, for the lengths in question until one matches.
silence=2300
while :; do
  "$check" pad "$work/music.wav" "$work/padded.wav" $silence
  # shellcheck disable=SC2086
  "$host" process "$work/padded.wav" "$work/direct.wav" --plugin "$plugin" --block 1024 --force \
    $settings >/dev/null
  if "$check" same "$work/ardour.wav" "$work/direct.wav" $silence >"$work/compare.log"; then
    echo "Ardour's render equals zeft-host's after $silence frames of silence:"
    cat "$work/compare.log"
    break
  fi
  silence=$((silence + 1))
  if [ $silence -ge 2364 ]; then
    cat "$work/compare.log"
    echo "Ardour's render differs from zeft-host's after any silence"
    exit 1
  fi
done

# Ardour's own copies of the values are zeroed, so that only the chunk can
# bring the settings back.
sed -i '/<Controllable name=.* parameter="[0-9]*"\/>/s/value="[^"]*"/value="0"/' \
  "$work/session/zeft.ardour"
ardour7-lua "$here/reopen_session.lua" "$work/session" zeft reopened >"$work/reopen.log" 2>&1 ||
  { cat "$work/reopen.log"; exit 1; }
expected=$(printf 'parameter %d %.6f\n' 0 0.7 1 0.6 2 0.3 3 0.4 4 1.0)
got=$(grep '^parameter ' "$work/reopen.log")
if [ "$got" != "$expected" ]; then
  echo "the reopened session has other settings:"
  echo "$got"
  exit 1
fi
chunk() { grep -o '<chunk[^<]*</chunk>' "$1"; }
if [ "$(chunk "$work/session/zeft.ardour")" != "$(chunk "$work/session/reopened.ardour")" ]; then
  echo "the reopened session saves another chunk"
  exit 1
fi
echo "the reopened session has ZEFT's settings and saves the same chunk"
