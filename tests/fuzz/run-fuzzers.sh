#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for a bounded time from the committed seeds.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS
set -eu
build=$1
seconds=$2
seeds=$(dirname "$0")/seeds
for fuzzer in chunk_fuzzer dispatcher_fuzzer; do
  corpus="$build/corpus/$fuzzer"
  mkdir -p "$corpus"
  cp "$seeds"/* "$corpus"/
  echo "fuzzing $fuzzer for ${seconds}s"
  "$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus" 2>"$build/$fuzzer.log" ||
    { tail -40 "$build/$fuzzer.log"; exit 1; }
  grep -E 'stat::number_of_executed_units' "$build/$fuzzer.log"
done
