#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The built ZEFT.vst3 bundle as zeft-host loads it, against the VST 2.4
# build: bundle_test.sh CASE ZEFT_HOST ZEFT.vst3 ZEFT.so. Fails with a
# message on the first surprise.
set -u
case_name=$1 host=$2 bundle=$3 vst2=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
run() { "$@" >"$work/out" 2>&1 || fail "$* exited with $?: $(cat "$work/out")"; }
same() { cmp -s "$1" "$2" || fail "$1 and $2 differ"; }

case $case_name in
  layout)
    binary="$bundle/Contents/x86_64-linux/ZEFT.so"
    [ -f "$binary" ] || fail "no $binary"
    exports=$(nm -D --defined-only "$binary" | awk '{print $3}' | sort | tr '\n' ' ')
    [ "$exports" = "GetPluginFactory ModuleEntry ModuleExit " ] || fail "exports: $exports"
    # One self-contained binary: it neither names nor opens the VST 2.4 file.
    ! grep -q "VSTPluginMain" "$binary" || fail "the bundle's binary names the VST 2.4 entry"
    run "$host" info "$bundle"
    grep -q "Parameters: *5" "$work/out" || fail "info: $(cat "$work/out")"
    grep -q "4 *Mode *Fat 1 *0.500000" "$work/out" || fail "info: $(cat "$work/out")"
    ;;
  process)
    # The same settings and blocks: the same samples, in both sample sizes.
    # Headerless files, since a WAV of floats carries the time it was made.
    run "$host" generate "$work/in.wav"
    for format in float double; do
      precision=""
      [ $format = double ] && precision=--double
      for plugin in "$bundle" "$vst2"; do
        name=$(basename "$plugin")
        run "$host" process "$work/in.wav" "$work/$name.$format.raw" --plugin "$plugin" \
          --set Peak=7 --set Gain=6 --set "Mode=Fat 2" --block 300 --format $format $precision
      done
      same "$work/ZEFT.vst3.$format.raw" "$work/ZEFT.so.$format.raw"
    done
    ;;
  state)
    # A preset saved by either build restores in the other.
    run "$host" state save "$work/vst3.state" --plugin "$bundle" --set Peak=3.5 --set "Mode=Flat"
    run "$host" state save "$work/vst2.state" --plugin "$vst2" --set Peak=3.5 --set "Mode=Flat"
    same "$work/vst3.state" "$work/vst2.state"
    run "$host" state save "$work/other.state" --plugin "$vst2" --set Gain=8.8
    run "$host" state save "$work/through-vst3.state" --plugin "$bundle" --state "$work/other.state"
    same "$work/through-vst3.state" "$work/other.state"
    run "$host" state load "$work/vst3.state" --plugin "$vst2"
    grep -q "0 *Peak *3.50" "$work/out" || fail "state load: $(cat "$work/out")"
    ;;
  snapshot)
    # The editor after music: the meter shows the running effect's gain
    # reduction exactly as the VST 2.4 build's does, at 1x and at the 2x a
    # host asks for (the view's content scale, VST 2.4's 'PreS').
    run "$host" generate "$work/in.wav"
    for scale in 1 2; do
      for plugin in "$bundle" "$vst2"; do
        run "$host" snapshot "$work/$(basename "$plugin")@$scale.png" --plugin "$plugin" \
          --audio "$work/in.wav" --set Peak=8 --set Gain=5 --scale $scale
      done
      same "$work/ZEFT.vst3@$scale.png" "$work/ZEFT.so@$scale.png"
    done
    ;;
  *) fail "unknown case $case_name" ;;
esac
