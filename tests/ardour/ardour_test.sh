#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# ZEFT in a real DAW: Ardour 7, headless, renders music through ZEFT in one
# plug-in format with non-default settings; the render must equal
# `zeft-host process` on the VST 2.4 plug-in with the same input and
# settings, the saved session must reopen with ZEFT's settings and keep
# its state, and automation of Gain in the session must change the render
# from where it starts and not before.
# Usage: ardour_test.sh [--installed] FORMAT PLUGIN ZEFT_HOST ZEFT_SO RENDER_CHECK
#   FORMAT LXVST: PLUGIN is ZEFT.so; LV2: PLUGIN is the ZEFT.lv2 bundle;
#   VST3: PLUGIN is the ZEFT.vst3 bundle.
# With --installed, PLUGIN is where Ardour looks by itself (/usr/lib/vst,
# /usr/lib/lv2, /usr/lib/vst3): no plug-in folder is configured, so
# Ardour's own search must find it.
set -eu
installed=false
if [ "$1" = --installed ]; then
  installed=true
  shift
fi
format=$1
plugin=$2
host=$3
vst=$4
check=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The settings, for zeft-host as normalised values of Peak, Gain, Comp/Lim,
# Emphasis and Mode.
settings="--set Peak=0.7n --set Gain=0.6n --set Comp/Lim=0.3n --set Emphasis=0.4n --set Mode=1.0n"

# A private home keeps Ardour's plug-in cache and settings out of the
# user's; the plug-in's folder, unless installed, must be known to every
# Ardour command.
export HOME="$work/home"
mkdir -p "$HOME" "$work/plugins"

# offer PATH_VARIABLE NAME: the plug-in, as NAME in a folder of the test's
# own that PATH_VARIABLE names, or where it is installed; sets $offered.
offer() {
  if $installed; then
    unset "$1"
    offered=$plugin
  else
    export "$1=$work/plugins"
    cp -R "$plugin" "$work/plugins/$2"
    offered="$work/plugins/$2"
  fi
}

# Each format: where Ardour finds the plug-in and under which name, the
# same settings in the format's own units, where Gain's ramp ends, and the
# state the session keeps of ZEFT (printed by state_of SESSION_FILE).
case $format in
  LXVST)
    offer LXVST_PATH ZEFT.so
    # Ardour trusts its scan of a plug-in only when the scan is newer than
    # the file, to the second.
    $installed || touch -d "1 minute ago" "$offered"
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f "$offered" \
      >"$work/scan.log" 2>&1 || { cat "$work/scan.log"; exit 1; }
    name=ZEFT values="0.7 0.6 0.3 0.4 1.0" ramp=1.0
    # Ardour's own copies of the values are zeroed, so that only the chunk
    # can bring the settings back.
    forget_host_values() {
      sed -i '/<Controllable name=.* parameter="[0-9]*"\/>/s/value="[^"]*"/value="0"/' "$1"
    }
    state_of() { grep -o '<chunk[^<]*</chunk>' "$1"; }
    ;;
  LV2)
    offer LV2_PATH ZEFT.lv2
    name=urn:zeft:ZEFT values="7 6 3 4 2" ramp=10
    # The control ports are the host's: Ardour brings their values back.
    forget_host_values() { :; }
    # The chunk in the state folder the session file names.
    state_of() {
      folder=$(grep -o 'state-dir="[^"]*"' "$1" | cut -d'"' -f2)
      sed -n '/"""/,/"""/p' "$(dirname "$1")"/plugins/*/"$folder"/state.ttl
    }
    ;;
  VST3)
    offer VST3_PATH ZEFT.vst3
    # As for LXVST: the scan must be newer than the bundle and its binary.
    $installed || touch -d "1 minute ago" "$offered" "$offered/Contents/x86_64-linux/ZEFT.so"
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$offered" \
      >"$work/scan.log" 2>&1 || { cat "$work/scan.log"; exit 1; }
    # Ardour gives a VST3 plug-in's parameters in their plain units.
    name=ZEFT values="7 6 3 4 2" ramp=10
    # Ardour's own copies of the values, of its parameters and of the
    # plug-in's ports, are zeroed, so that only the state can bring the
    # settings back.
    forget_host_values() {
      sed -i -e '/<Controllable name=.* parameter="[0-9]*"\/>/s/value="[^"]*"/value="0"/' \
        -e '/<Port id="[0-9]*" value=/s/value="[^"]*"/value="0"/' "$1"
    }
    state_of() { grep -o '<chunk[^<]*</chunk>' "$1"; }
    ;;
  *)
    echo "unknown format $format"
    exit 2
    ;;
esac

"$host" generate "$work/music.wav" --format float >/dev/null
frames=$("$check" frames "$work/music.wav")

# Builds session NAME with Gain's ramp ending at RAMP ("-" for none) and
# renders it to NAME.wav. The export sometimes aborts while Ardour shuts
# down, after the file is written, and now and then never starts writing
# (Ardour waits for its butler thread for ever, now and then several times
# in a row): the whole file decides, and an export that wrote none in a
# minute, ten times what one takes, is tried again.
render_session() {
  # shellcheck disable=SC2086
  ardour7-lua "$here/build_session.lua" "$work/$1" "$1" "$format" "$name" "$work/music.wav" \
    "$frames" "$2" $values >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
  for attempt in 1 2 3 4; do
    rm -f "$work/$1.wav"
    timeout 60 ardour7-export -s 48000 -b float -o "$work/$1.wav" "$work/$1" "$1" \
      >"$work/export.log" 2>&1 || true
    rendered=$("$check" frames "$work/$1.wav" 2>/dev/null || echo 0)
    [ "$rendered" -ge "$frames" ] && return 0
    echo "export $attempt of $1 wrote $rendered of $frames frames"
  done
  cat "$work/export.log"
  echo "Ardour wrote no render of $1"
  exit 1
}
render_session zeft -

# Ardour runs about 2300 frames of silence through the plug-in before the
# export range, a few more or less from one export to the next. ZEFT looks
# for silence in windows of 3 frames, so the silence's length matters to
# its output; zeft-host is given the same silence, for the lengths in
# question until its render (direct.wav) equals RENDER, or RENDER's first
# N frames. Prints the length.
matching_silence() {
  silence=2300
  while [ $silence -lt 2364 ]; do
    "$check" pad "$work/music.wav" "$work/padded.wav" $silence
    # shellcheck disable=SC2086
    "$host" process "$work/padded.wav" "$work/direct.wav" --plugin "$vst" --block 1024 --force \
      $settings >/dev/null
    # shellcheck disable=SC2086
    if "$check" same "$1" "$work/direct.wav" $silence ${2:-} >"$work/compare.log"; then
      echo $silence
      return 0
    fi
    silence=$((silence + 1))
  done
  cat "$work/compare.log" >&2
  return 1
}
silence=$(matching_silence "$work/zeft.wav") ||
  { echo "$format in Ardour differs from zeft-host's render after any silence"; exit 1; }
echo "$format in Ardour equals zeft-host's VST 2.4 render after $silence frames of silence:"
cat "$work/compare.log"

forget_host_values "$work/zeft/zeft.ardour"
ardour7-lua "$here/reopen_session.lua" "$work/zeft" zeft reopened >"$work/reopen.log" 2>&1 ||
  { cat "$work/reopen.log"; exit 1; }
# shellcheck disable=SC2086
expected=$(printf 'parameter 0 %.6f\nparameter 1 %.6f\nparameter 2 %.6f\nparameter 3 %.6f\nparameter 4 %.6f\n' $values)
got=$(grep '^parameter ' "$work/reopen.log")
if [ "$got" != "$expected" ]; then
  echo "the reopened session has other settings:"
  echo "$got"
  exit 1
fi
# Saved again and reopened once more, the session keeps the same state.
# (The first save may not: Ardour builds the session without running the
# plug-in, and an LV2 plug-in's ports are not connected until it runs.)
ardour7-lua "$here/reopen_session.lua" "$work/zeft" reopened again >"$work/again.log" 2>&1 ||
  { cat "$work/again.log"; exit 1; }
state=$(state_of "$work/zeft/reopened.ardour")
[ -n "$state" ] || { echo "the session keeps no state of ZEFT"; exit 1; }
if [ "$state" != "$(state_of "$work/zeft/again.ardour")" ]; then
  echo "the session saved again keeps another state"
  exit 1
fi
echo "the reopened session has ZEFT's settings and saves the same state"

# Gain holds its value until the middle, then ramps up: the render equals
# zeft-host's until then, and not after.
render_session ramped "$ramp"
half=$((frames / 2))
silence=$(matching_silence "$work/ramped.wav" $half) ||
  { echo "the render changed before Gain's automation moved"; exit 1; }
if "$check" same "$work/ramped.wav" "$work/direct.wav" "$silence" >"$work/compare.log"; then
  echo "Gain's automation did not change the render"
  exit 1
fi
echo "Gain's automation changes the render from the middle on: $(cat "$work/compare.log")"
