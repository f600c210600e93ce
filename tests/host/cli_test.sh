#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built zeft-host as a user would: cli_test.sh CASE ZEFT_HOST
# TEST_PLUGIN NULL_PLUGIN. Fails with a message on the first surprise.
set -u
case_name=$1 host=$2 test_plugin=$3 null_plugin=$4
lsp=/usr/lib/vst/lsp-plugins/compressor-stereo.so
zam_stereo=/usr/lib/vst/ZamCompX2-vst.so
zam_mono=/usr/lib/vst/ZamComp-vst.so
work=$(mktemp -d)
log=$(mktemp -d)
trap 'rm -rf "$work" "$log"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# expect_output PATTERN COMMAND...: succeeds and prints a line matching PATTERN.
expect_output() {
  pattern=$1; shift
  "$@" >"$log/out" 2>"$log/err" || fail "$* exited with $?: $(cat "$log/err")"
  grep -q -- "$pattern" "$log/out" || fail "$* printed no '$pattern':
$(cat "$log/out")"
}

# expect_error PATTERN COMMAND...: exits with 1 and one line of error matching PATTERN.
expect_error() {
  pattern=$1; shift
  "$@" >"$log/out" 2>"$log/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$* exited with $status, not 1"
  [ "$(wc -l <"$log/err")" -eq 1 ] || fail "$* did not print one line: $(cat "$log/err")"
  grep -q "^zeft-host: .*$pattern" "$log/err" || fail "$* said: $(cat "$log/err")"
}

case $case_name in
  info)
    expect_output "Unique ID: *'unsc'" "$host" info "$lsp"
    expect_output "Chunk size: *[0-9][0-9]* bytes" "$host" info "$lsp"
    expect_output "Inputs: *3" "$host" info "$zam_stereo"
    expect_output "Flags: *CanReplacing ProgramChunks CanDoubleReplacing" "$host" info "$test_plugin"
    expect_output "receiveVstTimeInfo *yes" "$host" info "$test_plugin"
    expect_output "0 *Gain *dB *0.0 *0.500000" "$host" info "$test_plugin"
    ;;
  errors)
    echo "text" >"$work/text.so"
    cp /bin/ls "$work/ls.so"
    expect_error "No such file or directory" "$host" info "$work/missing.so"
    expect_error "is not a VST 2.4 plug-in" "$host" info "$work/text.so"
    expect_error "is not a VST 2.4 plug-in" "$host" info "$work/ls.so"
    expect_error "entry returned no plug-in" "$host" info "$null_plugin"
    "$host" generate "$work/in.wav" >/dev/null || fail "generate"
    expect_error "is the input file" "$host" process "$work/in.wav" "$work/../$(basename "$work")/in.wav" --plugin "$test_plugin"
    expect_error "unknown parameter 'Peak'" "$host" process "$work/in.wav" "$work/out.wav" --plugin "$test_plugin" --set Peak=3
    expect_error "out of range" "$host" process "$work/in.wav" "$work/out.wav" --plugin "$test_plugin" --set Level=10.5
    expect_error "No such file or directory" "$host" process "$work/none.wav" "$work/out.wav" --plugin "$test_plugin"
    expect_error "cannot read" "$host" process "$work/text.so" "$work/out.wav" --plugin "$test_plugin"
    expect_error "cannot process 64-bit samples" "$host" bench "$lsp" --double
    expect_error "unknown option --bogus" "$host" process "$work/in.wav" "$work/out.wav" --bogus
    [ "$(ls "$work")" = "$(printf 'in.wav\nls.so\ntext.so')" ] || fail "files left behind: $(ls "$work")"
    ;;
  process)
    "$host" generate "$work/in.wav" >/dev/null || fail "generate"
    expect_output "through ZamComp$" "$host" process "$work/in.wav" "$work/mono.wav" --plugin "$zam_mono"
    expect_output "1 channels" "$host" process "$work/in.wav" "$work/mono.flac" --plugin "$zam_mono"
    # A mono file into a plug-in with a side-chain input: stereo out.
    expect_output "960000 frames at 48000 Hz, 2 channels" "$host" process "$work/mono.wav" "$work/side.wav" --plugin "$zam_stereo" --set Threshold=-30 --set "Ratio=8"
    expect_output "al = -30.00" "$host" process "$work/in.wav" "$work/lsp.aiff" --plugin "$lsp" --set al=-30 --set cr=8 --set mk=0.5n
    expect_output "Largest gain reduction" "$host" compare "$work/in.wav" "$work/lsp.aiff"
    ;;
  bench)
    expect_output "ZamCompX2-vst.so" "$host" bench "$lsp" --set al=-30 "$zam_stereo" --set Threshold=-30 --passes 1
    expect_output "zeft_test_plugin.so" "$host" bench --passes 1 --double "$test_plugin"
    ;;
  zeft)
    # No plug-in named: the ZEFT.so built beside zeft-host.
    expect_output "Unique ID: *'ZEFT'" "$host" info
    expect_output "Chunk size: *260 bytes" "$host" info
    "$host" generate "$work/in.flac" >/dev/null || fail "generate"
    expect_output "Mode = Fat 2" "$host" process "$work/in.flac" "$work/out.flac" --double --set Peak=6.5 --set "Mode=Fat 2" --set 1=0.6n
    expect_output "Largest gain reduction" "$host" compare "$work/in.flac" "$work/out.flac"
    expect_output "plot.png: levels and gain reduction over time" "$host" process "$work/in.flac" "$work/out.wav" --plot "$work/plot.png"
    [ "$(od -A n -t x1 -N 8 "$work/plot.png" | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "plot.png is not a PNG"
    expect_error "nearest: 6.50, 6.60" "$host" process "$work/in.flac" "$work/x.wav" --set Peak=6.55
    expect_output "ZEFT.so" "$host" bench --passes 1 --set Peak=7
    ;;
  state)
    # bytes FILE OFFSET COUNT: the bytes as hex digits.
    bytes() { od -A n -t x1 -j "$2" -N "$3" "$1" | tr -d ' \n'; }
    expect_output "260 bytes, ZEFT's state as the bank chunk" "$host" state save "$work/a.bin" --set Peak=6.5 --set "Mode=Fat 2" --set Gain=3
    [ "$(bytes "$work/a.bin" 0 8)" = "00007ac40000d040" ] || fail "a.bin starts $(bytes "$work/a.bin" 0 8)"
    expect_output "4 *Mode *Fat 2 " "$host" state load "$work/a.bin"
    expect_output "0 *Peak *6.50 " "$host" state load "$work/a.bin"
    # Saved again after a load, and through a program preset, the state stays the same.
    "$host" state save "$work/again.bin" --state "$work/a.bin" >/dev/null || fail "save from a.bin"
    cmp "$work/a.bin" "$work/again.bin" || fail "a state saved after loading differs"
    expect_output "320 bytes, ZEFT's state as a VST program preset with the chunk" "$host" state save "$work/a.fxp" --state "$work/a.bin"
    [ "$(bytes "$work/a.fxp" 0 24)" = "$(printf 'CcnK\000\000\001\070FPCh\000\000\000\001ZEFT\000\000\000\001' | od -A n -t x1 | tr -d ' \n')" ] ||
      fail "a.fxp's header: $(bytes "$work/a.fxp" 0 24)"
    [ "$(bytes "$work/a.fxp" 56 4)" = "00000104" ] || fail "a.fxp's chunk size: $(bytes "$work/a.fxp" 56 4)"
    tail -c 260 "$work/a.fxp" | cmp - "$work/a.bin" || fail "a.fxp holds another chunk"
    "$host" state save "$work/from-fxp.bin" --state "$work/a.fxp" >/dev/null || fail "save from a.fxp"
    cmp "$work/a.bin" "$work/from-fxp.bin" || fail "a.fxp restores another state"
    # A render from the state is the render with the same settings, and --set
    # overrides it. AU files, unlike WAV, carry no time of writing to compare.
    "$host" generate "$work/in.wav" >/dev/null || fail "generate"
    render() {
      name=$1; shift
      "$host" process "$work/in.wav" "$work/$name.au" --format float "$@" >/dev/null || fail "process $name"
    }
    render set --set Peak=6.5 --set "Mode=Fat 2" --set Gain=3
    render state --state "$work/a.fxp"
    render set3 --set Peak=3 --set "Mode=Fat 2" --set Gain=3
    render state3 --state "$work/a.bin" --set Peak=3
    cmp "$work/set.au" "$work/state.au" || fail "process --state differs from process --set"
    cmp "$work/set3.au" "$work/state3.au" || fail "--set after --state differs"
    expect_output "editor of ZEFT" "$host" snapshot "$work/panel.png" --state "$work/a.fxp" --draws 1
    # Refusals.
    expect_error "holds a state of plug-in ID 'ZEFT'" "$host" state load "$work/a.fxp" --plugin "$test_plugin"
    head -c 100 "$work/a.fxp" >"$work/cut.fxp"
    expect_error "cut.fxp is a truncated VST preset file" "$host" state load "$work/cut.fxp"
    echo "garbage" >"$work/garbage.fxp"
    expect_error "not a VST preset file" "$host" state load "$work/garbage.fxp"
    expect_error "No such file or directory" "$host" state load "$work/missing.bin"
    expect_error "No such file or directory" "$host" process "$work/in.wav" "$work/out.wav" --state "$work/missing.bin"
    [ ! -e "$work/out.wav" ] || fail "process left out.wav after a bad --state"
    expect_error "state needs save or load" "$host" state open "$work/a.bin"
    ;;
  help)
    for command in info process bench generate compare state; do
      expect_output "usage: zeft-host $command" "$host" "$command" --help
    done
    expect_output "commands:" "$host" --help
    ;;
  *) fail "unknown case $case_name" ;;
esac
