#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The LV2 bundle in Debian's LV2 tools, one case at a time:
#   lv2_tools_test.sh CASE BUNDLE ZEFT_HOST RENDER_CHECK
#   describe  its Turtle parses (serdi) and tells what hosts show beside
#             the name, and lv2info lists ZEFT with its ports, ranges,
#             steps, option names and units
#   lv2apply  lv2apply renders the demo music bit for bit as `zeft-host
#             process` on the VST 2.4 plug-in with the same settings and
#             blocks
#   validate  lv2_validate finds no error and no warning in its Turtle
#   gstreamer GStreamer's LV2 element renders the demo music bit for bit
#             as `zeft-host process` on the VST 2.4 plug-in
set -u
case_name=$1 bundle=$2 host=$3 check=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The bundle alone on the search path.
mkdir "$work/lv2"
ln -s "$(cd "$bundle" && pwd)" "$work/lv2/ZEFT.lv2"
export LV2_PATH="$work/lv2"

case $case_name in
  describe)
    for ttl in manifest.ttl ZEFT.ttl; do
      serdi -i turtle "$bundle/$ttl" >/dev/null 2>"$work/serdi" || fail "$ttl: $(cat "$work/serdi")"
    done
    # The version's last two numbers are the release's, as zeft-host tells
    # it (the first is in the URI).
    release=$("$host" --version | sed 's/^zeft-host //')
    serdi -i turtle -o ntriples "$bundle/ZEFT.ttl" >"$work/triples" 2>/dev/null
    integer="^^<http://www.w3.org/2001/XMLSchema#integer>"
    for fact in "<http://lv2plug.in/ns/lv2core#minorVersion> \"$(echo "$release" | cut -d. -f2)\"$integer" \
                "<http://lv2plug.in/ns/lv2core#microVersion> \"$(echo "$release" | cut -d. -f3)\"$integer" \
                '<http://www.w3.org/2000/01/rdf-schema#comment> "A two-channel leveling compressor."' \
                '<http://usefulinc.com/ns/doap#license> <https://spdx.org/licenses/GPL-3.0-or-later>'; do
      grep -qF "<urn:zeft:ZEFT> $fact ." "$work/triples" || fail "ZEFT.ttl does not say $fact"
    done
    [ "$(lv2ls)" = "urn:zeft:ZEFT" ] || fail "lv2ls lists: $(lv2ls)"
    lv2info urn:zeft:ZEFT >"$work/info" 2>&1 || fail "lv2info: $(cat "$work/info")"
    # Each port's symbol, name, minimum, maximum and default, in order.
    summary=$(awk '/Symbol:/ { s = $2 } /Name:/ && s { n = substr($0, index($0, $2)) }
      /Minimum:/ { lo = $2 } /Maximum:/ { hi = $2 }
      /Default:/ { printf "%s|%s|%s|%s|%s\n", s, n, lo, hi, $2; s = "" }' "$work/info")
    expected="peak|Peak|0.000000|10.000000|0.000000
gain|Gain|0.000000|10.000000|0.000000
comp_lim|Comp/Lim|0.000000|10.000000|5.000000
emphasis|Emphasis|0.000000|10.000000|10.000000
mode|Mode|0.000000|2.000000|1.000000"
    [ "$summary" = "$expected" ] || fail "lv2info's control ports: $summary"
    for port in "Symbol:      in_left" "Symbol:      in_right" "Symbol:      out_left" \
                "Symbol:      out_right" '0.0 = "Flat"' '1.0 = "Fat 1"' '2.0 = "Fat 2"' \
                "lv2core#enumeration" "lv2core#integer" "Has latency:       no" \
                "Extension Data:    http://lv2plug.in/ns/ext/state#interface" \
                "Class:  http://lv2plug.in/ns/extensions/ui#X11UI"; do
      grep -qF "$port" "$work/info" || fail "lv2info does not show $port"
    done
    # Steps and units, as lilv reads them: the numeric ports in 101 steps,
    # and no unit, since ZEFT's controls have no label (a unit with an
    # empty symbol is shown by its name instead).
    lv2info -p "$work/described.ttl" urn:zeft:ZEFT >/dev/null 2>&1
    [ "$(grep -c 'port-props#rangeSteps> 101' "$work/described.ttl")" = 4 ] ||
      fail "the numeric ports have no steps"
    ! grep -q 'units#unit>' "$work/described.ttl" || fail "a control has a unit: $(grep 'units#unit>' "$work/described.ttl")"
    ! grep -q 'units#Unit>' "$work/triples" || fail "ZEFT.ttl declares a unit"
    ;;
  lv2apply)
    # lv2apply runs the plug-in one frame at a time: zeft-host does the same.
    "$host" generate "$work/music.wav" --format float >/dev/null || fail "generate"
    lv2apply -i "$work/music.wav" -o "$work/lv2.wav" -c peak 7 -c gain 6 -c comp_lim 3.3 \
      -c emphasis 4 -c mode 2 urn:zeft:ZEFT >"$work/apply" 2>&1 || fail "lv2apply: $(cat "$work/apply")"
    "$host" process "$work/music.wav" "$work/vst.wav" --block 1 --set Peak=7 --set Gain=6 \
      --set Comp/Lim=3.3 --set Emphasis=4 --set "Mode=Fat 2" >"$work/process" 2>&1 ||
      fail "zeft-host process: $(cat "$work/process")"
    "$check" same "$work/lv2.wav" "$work/vst.wav" 0 >"$work/compare" ||
      fail "lv2apply differs from zeft-host: $(cat "$work/compare")"
    echo "lv2apply equals zeft-host process: $(cat "$work/compare")"
    ;;
  validate)
    # The schemas' own list names a file Debian does not ship, which
    # lv2_validate reports as skipped; anything else it says is ZEFT's.
    lv2_validate "$bundle"/*.ttl >"$work/validate" 2>&1
    status=$?
    grep -v '^Skipping file /usr/lib/lv2/' "$work/validate" >"$work/said"
    if [ $status -ne 0 ] || [ "$(wc -l <"$work/said")" -ne 1 ] ||
       ! grep -q '^Found 0 errors among' "$work/said"; then
      fail "lv2_validate exited with $status: $(cat "$work/said")"
    fi
    ;;
  gstreamer)
    # GStreamer makes an element of each LV2 plug-in it takes for an audio
    # filter, and keeps what it found in a registry: one of the test's own
    # is never a cache made before the bundle changed.
    export GST_REGISTRY="$work/registry.bin"
    gst-inspect-1.0 urn-zeft-ZEFT >"$work/inspect" 2>&1 ||
      fail "GStreamer has no ZEFT element: $(GST_REGISTRY="$work/why.bin" GST_DEBUG=lv2:6 \
        GST_DEBUG_NO_COLOR=1 gst-inspect-1.0 lv2 2>&1 | grep -i zeft)"
    grep -q "channels: 2" "$work/inspect" || fail "the element's pads are not stereo: $(cat "$work/inspect")"
    # Float samples throughout, so the two renders compare exactly; with
    # settings that stay put, the element's buffer sizes do not matter.
    "$host" generate "$work/music.wav" --format float >/dev/null || fail "generate"
    gst-launch-1.0 -q filesrc location="$work/music.wav" ! wavparse ! \
      urn-zeft-ZEFT peak=7 gain=6 comp-lim=3.3 emphasis=4 mode="Fat 2" ! \
      wavenc ! filesink location="$work/gst.wav" >"$work/launch" 2>&1 ||
      fail "gst-launch-1.0: $(cat "$work/launch")"
    "$host" process "$work/music.wav" "$work/vst.wav" --set Peak=7 --set Gain=6 \
      --set Comp/Lim=3.3 --set Emphasis=4 --set "Mode=Fat 2" >"$work/process" 2>&1 ||
      fail "zeft-host process: $(cat "$work/process")"
    "$check" same "$work/gst.wav" "$work/vst.wav" 0 >"$work/compare" ||
      fail "GStreamer differs from zeft-host: $(cat "$work/compare")"
    echo "GStreamer equals zeft-host process: $(cat "$work/compare")"
    ;;
  *) fail "unknown case $case_name" ;;
esac
