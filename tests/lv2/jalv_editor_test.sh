#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# ZEFT's LV2 UI in jalv.gtk3, a JACK host, on a JACK server with the dummy
# driver, on the X server of with_xvfb.sh: the panel shows in jalv's
# window as zeft-host draws the VST 2.4 editor, a pointer drag of 40 pixels
# up on Gain sets the Gain port to 2, and the state jalv then saves holds
# Gain 2 in the port and in ZEFT's chunk.
# Usage: with_xvfb.sh sh jalv_editor_test.sh BUNDLE ZEFT_HOST ZEFT_SO
set -u
bundle=$1 host=$2 vst=$3
work=$(mktemp -d)
jack="" jalv=""
# jalv may not hear a polite request while a dialog of its own is open.
stop() {
  kill "$1" 2>/dev/null || return 0
  tries=0
  while kill -0 "$1" 2>/dev/null && [ $tries -lt 30 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
cleanup() {
  [ -n "$jalv" ] && stop "$jalv"
  [ -n "$jack" ] && stop "$jack"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
fail() {
  echo "FAIL: $*" >&2
  for log in jackd jalv; do [ -s "$work/$log.log" ] && sed "s/^/$log: /" "$work/$log.log" >&2; done
  exit 1
}

mkdir "$work/lv2"
ln -s "$(cd "$bundle" && pwd)" "$work/lv2/ZEFT.lv2"
export LV2_PATH="$work/lv2"
# A server of this test's own, which needs no audio device.
export JACK_NO_AUDIO_RESERVATION=1 JACK_DEFAULT_SERVER="zeft-lv2-$$"
jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jack=$!
tries=0
until jack_lsp >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "the JACK server did not start"
  sleep 0.1
done

# GTK keeps its settings in memory: no session bus here.
GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 jalv.gtk3 urn:zeft:ZEFT >"$work/jalv.log" 2>&1 &
jalv=$!

# ZEFT's window: 400 x 360, nameless, inside jalv's.
editor=""
tries=0
while [ -z "$editor" ]; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "no 400 x 360 window appeared"
  sleep 0.1
  editor=$(xwininfo -root -tree 2>/dev/null |
    awk '/\(has no name\): \(\)  400x360\+0\+0/ { id = $1; pos = $NF } END { if (id) print id, pos }')
done
set -- $editor
window=$1
left=$(echo "$2" | cut -d+ -f2)
top=$(echo "$2" | cut -d+ -f3)
sleep 1  # a few redraws

"$host" snapshot "$work/expected.png" --plugin "$vst" >/dev/null 2>&1 || fail "zeft-host snapshot"
import -window "$window" "$work/shown.png" || fail "no screenshot of window $window"
size=$(identify -format '%wx%h' "$work/shown.png")
[ "$size" = "400x360" ] || fail "the panel is $size"
# The meter's face is left out: jalv's panel has seen audio (the dummy
# driver's silence), the snapshot none, and the needle follows what it saw.
for picture in shown expected; do
  convert "$work/$picture.png" -fill black -draw "rectangle 75,10 325,160" "$work/$picture-masked.png"
done
differing=$(compare -metric AE "$work/shown-masked.png" "$work/expected-masked.png" null: 2>&1)
[ "$differing" = 0 ] || fail "$differing pixels differ from zeft-host's picture of the editor"

# Rest on Gain's knob for a redraw, then press and move up 40 pixels.
gainX=$((left + 94)) gainY=$((top + 249))
xdotool mousemove "$gainX" "$gainY"
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove "$gainX" $((gainY - 10 * step))
  sleep 0.1
done
xdotool mouseup 1
sleep 0.5

# jalv's File > Save (Control-S) asks for a folder; the state goes there.
xdotool key ctrl+s
dialog=""
tries=0
while [ -z "$dialog" ]; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "jalv shows no Save State dialog"
  sleep 0.1
  dialog=$(xdotool search --name "Save State" 2>/dev/null | head -n 1)
done
# No window manager gives the dialog the keyboard: the test does.
sleep 0.5
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$work/saved"
sleep 0.5
xdotool key Return
tries=0
until [ -s "$work/saved/state.ttl" ]; do
  tries=$((tries + 1))
  [ $tries -gt 50 ] && fail "jalv saved no state"
  sleep 0.1
done
sleep 0.3
gain=$(awk '/lv2:symbol "gain"/ { getline; print $2 }' "$work/saved/state.ttl")
[ "$gain" = "2.0" ] || fail "the Gain port is $gain after the drag"
# The chunk: base64 of 260 bytes; Gain is the third float.
chunk=$(awk '/"""/ { on = !on; sub(/.*"""/, ""); if (!on) next } on' "$work/saved/state.ttl" | tr -d ' \t\n')
bytes=$(printf '%s' "$chunk" | base64 -d 2>/dev/null | od -An -tx1 -j8 -N4 | tr -d ' \n')
[ "$bytes" = "00000040" ] || fail "the saved chunk holds Gain as bytes $bytes, not 2.0"
echo "jalv: the panel shows as zeft-host draws it, and a drag set Gain to 2 in the port and the state"
