#!/bin/sh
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
    expect_error "nearest: 6.50, 6.60" "$host" process "$work/in.flac" "$work/x.wav" --set Peak=6.55
    expect_output "ZEFT.so" "$host" bench --passes 1 --set Peak=7
    ;;
  help)
    for command in info process bench generate compare; do
      expect_output "usage: zeft-host $command" "$host" "$command" --help
    done
    expect_output "commands:" "$host" --help
    ;;
  *) fail "unknown case $case_name" ;;
esac
