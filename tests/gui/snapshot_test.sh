#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `zeft-host snapshot` as a user runs it: snapshot_test.sh ZEFT_HOST ZEFT_SO
# TEST_PLUGIN. Fails with a message on the first surprise.
set -u
host=$1 zeft=$2 test_plugin=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 " x " $7 * 256 + $8 }'; }

"$host" snapshot "$work/idle.png" --plugin "$zeft" >"$work/out" 2>&1 || fail "snapshot: $(cat "$work/out")"
grep -q "400 x 360 editor of ZEFT after 60 draws" "$work/out" || fail "snapshot said: $(cat "$work/out")"
[ "$(png_size "$work/idle.png")" = "400 x 360" ] || fail "idle.png is $(png_size "$work/idle.png")"

# Twice as large, as a host asks for a screen of high density; and 1.5.
for case in "2 800 x 720" "1.5 600 x 540"; do
  set -- $case
  "$host" snapshot "$work/sharp.png" --plugin "$zeft" --scale "$1" --draws 2 --force >"$work/out" 2>&1 ||
    fail "snapshot --scale $1: $(cat "$work/out")"
  grep -q "$2 x $4 editor of ZEFT" "$work/out" || fail "snapshot --scale $1 said: $(cat "$work/out")"
  [ "$(png_size "$work/sharp.png")" = "$2 x $4" ] || fail "at $1 the picture is $(png_size "$work/sharp.png")"
done
for refused in 0.5 4 two; do
  "$host" snapshot "$work/refused.png" --plugin "$zeft" --scale "$refused" >"$work/out" 2>&1 &&
    fail "--scale $refused was taken"
  [ ! -e "$work/refused.png" ] || fail "a picture was written at --scale $refused"
done

"$host" generate "$work/in.wav" >/dev/null || fail "generate"
"$host" snapshot "$work/busy.png" --plugin "$zeft" --audio "$work/in.wav" --set Peak=8 --draws 5 \
  >"$work/out" 2>&1 || fail "snapshot --audio: $(cat "$work/out")"
grep -q "after 5 draws" "$work/out" || fail "snapshot --audio said: $(cat "$work/out")"

"$host" snapshot "$work/none.png" --plugin "$test_plugin" >"$work/out" 2>&1 && fail "a plug-in without an editor"
grep -q "has no editor" "$work/out" || fail "without an editor it said: $(cat "$work/out")"
[ ! -e "$work/none.png" ] || fail "a picture was written for a plug-in without an editor"
echo "snapshot: all checks passed"
