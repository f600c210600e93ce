#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built zeft-host as a user would: cli_test.sh CASE ZEFT_HOST
# TEST_PLUGIN NULL_PLUGIN CRASHING_PLUGIN. Fails with a message on the first
# surprise.
set -u
case_name=$1 host=$2 test_plugin=$3 null_plugin=$4 crashing_plugin=$5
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
    for line in "Format: *VST 2.4 plug-in" "VST version: *2400"; do
      grep -q "^$line$" "$log/out" || fail "info on a VST 2.4 plug-in printed no '$line'"
    done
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
    # The VST3 module built beside it, in its own format's terms: the class's
    # version is the release's, and no VST 2.4 version is claimed.
    expect_output "^Format: *VST3 module$" "$host" info ZEFT.vst3
    release=$("$host" --version | sed 's/^zeft-host //')
    for line in "Class version: *$release" "SDK version: *VST 3\.[0-9.]*"; do
      grep -q "^$line$" "$log/out" || fail "info on ZEFT.vst3 printed no '$line': $(cat "$log/out")"
    done
    ! grep -q "VST version" "$log/out" || fail "info on ZEFT.vst3 claims a VST 2.4 version"
    "$host" generate "$work/in.flac" >/dev/null || fail "generate"
    expect_output "Mode = Fat 2" "$host" process "$work/in.flac" "$work/out.flac" --double --set Peak=6.5 --set "Mode=Fat 2" --set 1=0.6n
    expect_output "Largest gain reduction" "$host" compare "$work/in.flac" "$work/out.flac"
    expect_output "plot.png: levels and gain reduction over time" "$host" process "$work/in.flac" "$work/out.wav" --plot "$work/plot.png"
    [ "$(od -A n -t x1 -N 8 "$work/plot.png" | tr -d ' ')" = "89504e470d0a1a0a" ] || fail "plot.png is not a PNG"
    # A value between two steps takes the nearer one, with a note.
    expect_output "Peak = 6.60" "$host" process "$work/in.flac" "$work/x.wav" --set Peak=6.57
    grep -q "^zeft-host: note: Peak=6.57 lies between the steps 6.50 and 6.60; took 6.60$" "$log/err" ||
      fail "no note on the nearest step: $(cat "$log/err")"
    expect_output "^ *0 *Peak *- *0.00 *10.00 *0.00 *101$" "$host" params
    expect_output "^ *4 *Mode *- *Flat *Fat 2 *Fat 1 *3$" "$host" params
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
    # A raw state cut short would restore some values and leave the rest.
    for bytes in 4 8 259; do
      head -c $bytes "$work/a.bin" >"$work/cut.bin"
      expect_error "cut.bin is a truncated state of .*ZEFT.so: $bytes bytes, where the plug-in's state has 260" "$host" state load "$work/cut.bin"
      expect_error "cut.bin is a truncated state" "$host" process "$work/in.wav" "$work/cut.wav" --state "$work/cut.bin"
      [ ! -e "$work/cut.wav" ] || fail "process rendered from a state cut to $bytes bytes"
    done
    echo "garbage" >"$work/garbage.fxp"
    expect_error "not a VST preset file" "$host" state load "$work/garbage.fxp"
    expect_error "No such file or directory" "$host" state load "$work/missing.bin"
    expect_error "No such file or directory" "$host" process "$work/in.wav" "$work/out.wav" --state "$work/missing.bin"
    [ ! -e "$work/out.wav" ] || fail "process left out.wav after a bad --state"
    expect_error "state needs save or load" "$host" state open "$work/a.bin"
    # What ZEFT would ignore is not called restored, and nothing renders from it.
    echo "Peak=7" >"$work/text.txt"
    head -c 300 /dev/urandom >"$work/noise.bin"
    printf '\000\000' >"$work/short.bin"
    for bad in text.txt noise.bin short.bin; do
      expect_error "$bad is not a state of .*ZEFT.so: it does not begin with the plug-in's marker" "$host" state load "$work/$bad"
      expect_error "$bad is not a state of" "$host" process "$work/in.wav" "$work/bad.wav" --state "$work/$bad"
      [ ! -e "$work/bad.wav" ] || fail "process rendered from $bad"
    done
    ;;
  help)
    for command in info params process bench generate compare state; do
      expect_output "usage: zeft-host $command" "$host" "$command" --help
    done
    # The commands that load a plug-in load either format.
    for command in info process validate; do
      expect_output "VST 2.4 plug-in or a VST3 module" "$host" "$command" --help
    done
    expect_output "commands:" "$host" --help
    expect_output "commands:" "$host" -h
    expect_output "^zeft-host [0-9][0-9.]*$" "$host" --version
    # A stray argument is named.
    expect_error "compare: unexpected argument c.wav" "$host" compare a.wav b.wav c.wav
    expect_error "process: unexpected argument c.wav (to render several files" "$host" process a.wav b.wav c.wav
    expect_error "params: unexpected argument extra" "$host" params "$test_plugin" extra
    ;;
  streams)
    # A low rate keeps the many renders short.
    "$host" generate "$work/in.wav" --rate 8000 >/dev/null || fail "generate"
    "$host" process "$work/in.wav" "$work/file.wav" >/dev/null || fail "process to a file"
    # Standard output: redirected to a file, through a pipe, and as /dev/stdout;
    # the report goes to standard error.
    "$host" process "$work/in.wav" - >"$work/stdout.wav" 2>"$log/err" || fail "process to -: $(cat "$log/err")"
    cmp "$work/file.wav" "$work/stdout.wav" || fail "- differs from a file"
    grep -q "^-: 160000 frames" "$log/err" || fail "no report on standard error: $(cat "$log/err")"
    "$host" process "$work/in.wav" /dev/stdout 2>/dev/null | cat >"$work/piped.wav"
    cmp "$work/file.wav" "$work/piped.wav" || fail "/dev/stdout into a pipe differs"
    # Standard input to standard output, the type named, as sox users pipe.
    "$host" process - - --type flac <"$work/in.wav" 2>"$log/err" | cat >"$work/piped.flac"
    [ "$(head -c 4 "$work/piped.flac")" = "fLaC" ] || fail "- - --type flac wrote no FLAC: $(cat "$log/err")"
    cat "$work/piped.flac" | "$host" process - "$work/back.wav" --format pcm24 >/dev/null || fail "FLAC from a pipe"
    "$host" compare "$work/file.wav" "$work/back.wav" --json | grep -q '"largest_gain_reduction_db"' || fail "compare"
    "$host" generate - --rate 8000 | cmp - "$work/in.wav" || fail "generate - differs"
    "$host" state save - --set Peak=3 2>/dev/null | head -c 4 | od -A n -t x1 | grep -q "00 00 7a c4" ||
      fail "state save - wrote no chunk"
    # A FIFO with a reader and a character device stay what they are and get the audio.
    mkfifo "$work/fifo.wav"
    cat "$work/fifo.wav" >"$work/from-fifo.wav" &
    reader=$!
    "$host" process "$work/in.wav" "$work/fifo.wav" >/dev/null || fail "process into a FIFO"
    wait $reader
    [ -p "$work/fifo.wav" ] || fail "the FIFO was replaced"
    cmp "$work/file.wav" "$work/from-fifo.wav" || fail "the FIFO's reader got other audio"
    mknod "$work/null" c 1 3 || fail "mknod (needs root)"
    "$host" process "$work/in.wav" "$work/null" >/dev/null || fail "process into a null device"
    [ -c "$work/null" ] || fail "the device node was replaced"
    mknod "$work/full" c 1 7 || fail "mknod (needs root)"
    expect_error "cannot write $work/full: No space left on device" "$host" process "$work/in.wav" "$work/full"
    [ -c "$work/full" ] || fail "the full device node was replaced"
    # A link is followed and kept.
    ln -s file.wav "$work/link.wav"
    "$host" process "$work/in.wav" "$work/link.wav" --format pcm16 --force >/dev/null || fail "process through a link"
    [ -L "$work/link.wav" ] || fail "the link was replaced"
    [ "$(od -A n -t u2 -j 34 -N 2 "$work/file.wav" | tr -d ' ')" = 16 ] || fail "the link's target was not written"
    ;;
  batch)
    "$host" generate "$work/a.flac" --rate 8000 >/dev/null || fail "generate"
    cp "$work/a.flac" "$work/b.flac"
    cp "$work/a.flac" "$work/c.flac"
    cp "$work/a.flac" "$work/b-original.flac"
    # A glob of two existing files: the second is an output and is kept without --force.
    expect_error "b.flac exists; add --force to replace it" "$host" process "$work/a.flac" "$work/b.flac"
    cmp "$work/b.flac" "$work/b-original.flac" || fail "b.flac was written over"
    expect_output "c.flac  *20.00 " "$host" process "$work/a.flac" "$work/b.flac" "$work/c.flac" --output-dir "$work/out" --jobs 2 --type wav
    grep -q "^3 files in .* with 2 jobs: 3 rendered, 0 skipped, 0 failed$" "$log/out" || fail "summary: $(cat "$log/out")"
    for name in a b c; do [ -f "$work/out/$name.wav" ] || fail "no out/$name.wav"; done
    # Existing outputs are skipped, a broken input fails, the rest render.
    echo "not audio" >"$work/broken.flac"
    "$host" process "$work/a.flac" "$work/broken.flac" "$work/c.flac" --output-dir "$work/out" --type wav --suffix -x \
      >"$log/out" 2>"$log/err" && fail "a batch with a broken input exited with 0"
    grep -q "broken.flac FAILED: cannot read" "$log/out" || fail "no failure row: $(cat "$log/out")"
    grep -q "^3 files in .*: 2 rendered, 0 skipped, 1 failed$" "$log/out" || fail "summary: $(cat "$log/out")"
    [ -f "$work/out/c-x.wav" ] || fail "c-x.wav was not rendered"
    "$host" process "$work/a.flac" "$work/c.flac" --output-dir "$work/out" --type wav --suffix -x >"$log/out" 2>"$log/err" ||
      fail "skipping exited with $?"
    grep -q "0 rendered, 2 skipped, 0 failed" "$log/out" || fail "no skips: $(cat "$log/out")"
    grep -q "skipped .*a.flac: .*a-x.wav exists (--force replaces it)" "$log/err" || fail "no skip message: $(cat "$log/err")"
    # An input is never an output.
    "$host" process "$work/a.flac" --output-dir "$work" >"$log/out" 2>"$log/err" && fail "an input was its own output"
    grep -q "a.flac FAILED: .*a.flac is the input file" "$log/out" || fail "no failure row: $(cat "$log/out")"
    cmp "$work/a.flac" "$work/b-original.flac" || fail "a.flac was written over"
    # Names are padded to the columns they take, not their bytes: the widest
    # name, 音楽é.flac (10 columns, 13 bytes), has one space after it, and
    # c.flac four more than that.
    cp "$work/a.flac" "$work/音楽é.flac"
    expect_output "/c\.flac \{8\}20\.00 " "$host" process "$work/音楽é.flac" "$work/c.flac" --output-dir "$work/wide" --type wav
    grep -q "/音楽é\.flac \{4\}20\.00 " "$log/out" || fail "misaligned: $(cat "$log/out")"
    # Without analysis the table and the report give no levels.
    expect_output "/c\.flac \{8\}20\.00 *- *- *- *- *-$" "$host" process "$work/音楽é.flac" "$work/c.flac" --output-dir "$work/wide" --type wav --force --no-analysis
    expect_output "levels not measured (--no-analysis)" "$host" process "$work/a.flac" "$work/quick.wav" --no-analysis
    expect_error "--json shows the levels, which --no-analysis leaves unmeasured" "$host" process "$work/a.flac" "$work/quick.wav" --force --no-analysis --json
    ;;
  json)
    "$host" generate "$work/in.wav" --rate 8000 >/dev/null || fail "generate"
    keys() { grep -o '"[a-z_]*":' | sort | uniq | tr -d '":\n'; }
    expected="inputintegrated_lufslargest_gain_reduction_dbloudness_range_luoutputpeak_dbfsrms_dbfstrue_peak_dbtp"
    "$host" process "$work/in.wav" "$work/out.wav" --json >"$log/out" || fail "process --json"
    [ "$(wc -l <"$log/out")" -eq 1 ] || fail "process --json printed more than the object: $(cat "$log/out")"
    [ "$(keys <"$log/out")" = "$expected" ] || fail "process --json keys: $(cat "$log/out")"
    grep -q '^{"input": {"peak_dbfs": -1.000, ' "$log/out" || fail "process --json: $(cat "$log/out")"
    "$host" compare "$work/in.wav" "$work/out.wav" --json >"$log/compare" || fail "compare --json"
    cmp "$log/out" "$log/compare" || fail "compare --json differs from process --json"
    ;;
  discovery)
    mkdir -p "$work/vst" "$work/home/.vst"
    cp "$test_plugin" "$work/vst/gain.so"
    cp "$test_plugin" "$work/home/.vst/other.so"
    VST_PATH="$work/none:$work/vst" HOME="$work/home" expect_output "^Plug-in: *$work/vst/gain.so$" "$host" info gain
    VST_PATH="$work/vst" HOME="$work/home" expect_output "^Plug-in: *$work/home/.vst/other.so$" "$host" info other.so
    "$host" generate "$work/in.wav" --rate 8000 >/dev/null || fail "generate"
    VST_PATH="$work/vst" expect_output "through Test Gain$" "$host" process "$work/in.wav" "$work/out.wav" --plugin gain
    printf 'MZ\220\000' >"$work/ZEFT.dll"
    expect_error "ZEFT.dll is a Windows plug-in; this zeft-host loads Linux plug-ins" "$host" info "$work/ZEFT.dll"
    expect_error "no plug-in absent.so beside zeft-host, in \$VST_PATH" "$host" process "$work/in.wav" "$work/x.wav" --plugin absent.so
    ;;
  outputs)
    # Every file zeft-host writes follows one rule: never an input, never
    # another output of the run, an existing file only with --force.
    "$host" generate "$work/in.wav" --rate 8000 >/dev/null || fail "generate"
    cp "$work/in.wav" "$work/in-original.wav"
    unchanged() { cmp "$work/in.wav" "$work/in-original.wav" || fail "$1 changed in.wav"; }
    expect_error "in.wav would be written over the input .*in.wav" "$host" process "$work/in.wav" "$work/new.wav" --plot "$work/in.wav" --force
    unchanged "--plot in.wav"
    expect_error "new.wav is also the output of .*in.wav" "$host" process "$work/in.wav" "$work/new.wav" --plot "$work/new.wav"
    expect_error "is also the output of standard input" sh -c '"$0" process - - --plot - <"$1"' "$host" "$work/in.wav"
    expect_error "in.wav exists; add --force to replace it" "$host" generate "$work/in.wav" --rate 8000
    unchanged "generate"
    expect_error "in.wav exists; add --force" "$host" state save "$work/in.wav"
    unchanged "state save"
    expect_error "in.wav exists; add --force" "$host" snapshot "$work/in.wav" --draws 1
    unchanged "snapshot"
    "$host" state save "$work/a.bin" --set Peak=3 >/dev/null || fail "state save"
    expect_error "a.bin would be written over the input .*a.bin" "$host" state save "$work/a.bin" --state "$work/a.bin" --force
    expect_error "in.wav would be written over the input .*in.wav" "$host" snapshot "$work/in.wav" --audio "$work/in.wav" --force --draws 1
    unchanged "snapshot --audio"
    # With --force each replaces what is there, and the plot joins the render.
    "$host" process "$work/in.wav" "$work/new.wav" --plot "$work/plot.png" >/dev/null || fail "process with --plot"
    expect_error "plot.png exists; add --force" "$host" process "$work/in.wav" "$work/other.wav" --plot "$work/plot.png"
    [ ! -e "$work/other.wav" ] || fail "a refused plot let the render be written"
    for command in "process $work/in.wav $work/new.wav --plot $work/plot.png" "generate $work/gen.wav --rate 8000" \
        "state save $work/a.bin" "snapshot $work/pic.png --draws 1"; do
      # shellcheck disable=SC2086 # the words of the command
      "$host" $command --force >/dev/null 2>"$log/err" || fail "$command --force: $(cat "$log/err")"
    done
    # An operand after -- may begin with a dash.
    cp "$work/in.wav" "$work/-dash.wav"
    (cd "$work" && "$host" process -- -dash.wav -out.wav >/dev/null) || fail "process -- -dash.wav -out.wav"
    [ -f "$work/-out.wav" ] || fail "no -out.wav"
    # Refusals leave no temporary file behind.
    [ -z "$(ls -A "$work" | grep '^\.')" ] || fail "temporary files left: $(ls -A "$work")"
    ;;
  pipes)
    # An input that is not a regular file is read once, whatever reads it
    # (the checks, the pre-roll, the render): a FIFO, a pipe as /dev/fd/0.
    "$host" generate "$work/in.wav" --rate 8000 >/dev/null || fail "generate"
    "$host" process "$work/in.wav" "$work/file.wav" --pre-roll 2 >/dev/null || fail "process a file"
    mkfifo "$work/fifo.wav"
    cat "$work/in.wav" >"$work/fifo.wav" &
    timeout 60 "$host" process "$work/fifo.wav" "$work/from-fifo.wav" --pre-roll 2 >/dev/null 2>"$log/err" ||
      fail "process from a FIFO: $(cat "$log/err")"
    cmp "$work/file.wav" "$work/from-fifo.wav" || fail "a FIFO renders otherwise than the file"
    cat "$work/in.wav" | timeout 60 "$host" process /dev/fd/0 "$work/from-pipe.wav" --pre-roll 2 >/dev/null 2>"$log/err" ||
      fail "process from /dev/fd/0: $(cat "$log/err")"
    cmp "$work/file.wav" "$work/from-pipe.wav" || fail "a pipe renders otherwise than the file"
    cat "$work/in.wav" >"$work/fifo.wav" &
    timeout 60 "$host" compare "$work/fifo.wav" "$work/file.wav" --json >/dev/null || fail "compare from a FIFO"
    # A standard output assembled in a temporary folder that fills up (here
    # a file size limit) says what failed and where.
    expect_error "cannot write standard output (assembled in $work): File too large" \
      sh -c 'trap "" XFSZ; ulimit -f 100; TMPDIR="$1" exec "$0" process "$1/in.wav" - >/dev/null' "$host" "$work"
    # A temporary folder that is not there is named as such.
    TMPDIR="$work/none" expect_error "cannot make a temporary file in $work/none (TMPDIR): No such file or directory" \
      sh -c "cat \"$work/in.wav\" | \"$host\" process - \"$work/x.wav\""
    ;;
  signals)
    # A long render, stopped as a terminal, a service manager or a closed
    # session stops it: the temporary output goes, the earlier output stays,
    # and the process ends by the signal, so the shell sees 128 + its number.
    "$host" generate "$work/long.wav" --rate 192000 >/dev/null || fail "generate"
    echo "earlier" >"$work/out.wav"
    temporaries() { ls -A "$work" | grep '^\.' ; }
    for signal in INT:2 TERM:15 HUP:1 QUIT:3; do
      name=${signal%:*} number=${signal#*:}
      # Background jobs of a script start with SIGINT and SIGQUIT ignored.
      (ulimit -c 0; exec env --default-signal "$host" process "$work/long.wav" "$work/out.wav" --force --block 4) \
        >/dev/null 2>&1 &
      pid=$!
      tries=0
      until temporaries >/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || fail "no temporary output appeared"
        sleep 0.05
      done
      kill -s "$name" $pid
      wait $pid
      status=$?
      [ $status -eq $((128 + number)) ] || fail "SIG$name: exit status $status, not $((128 + number))"
      [ "$(cat "$work/out.wav")" = earlier ] || fail "SIG$name: the earlier out.wav was not kept"
      [ -z "$(temporaries)" ] || fail "SIG$name left $(temporaries)"
    done
    # A plug-in that crashes mid-render leaves no temporary file either.
    (ulimit -c 0; exec "$host" process "$work/long.wav" "$work/crash.wav" --plugin "$crashing_plugin") >/dev/null 2>"$log/err"
    status=$?
    [ $status -eq 139 ] || fail "a crashing plug-in: exit status $status, not 139 (SIGSEGV)"
    grep -q "^zeft-host: crashed" "$log/err" || fail "no word of the crash: $(cat "$log/err")"
    [ ! -e "$work/crash.wav" ] && [ -z "$(temporaries)" ] || fail "a crash left $(ls -A "$work")"
    ;;
  *) fail "unknown case $case_name" ;;
esac
