#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs `zeft-host validate` on a test plug-in and checks its verdict:
# `fault_test.sh ZEFT_HOST PLUGIN GROUPS EXPECTED`. EXPECTED is "clean" for
# a run without a failure, or text that a FAIL line must contain, in which
# case the run must also end with its closing line and exit with 1.
set -u
host=$1
plugin=$2
groups=$3
expected=$4
output=$("$host" validate "$plugin" --quick --seed 1 --only "$groups" 2>&1)
status=$?
echo "$output"
if ! echo "$output" | grep -Eq '^[0-9]+ passed, [0-9]+ failed'; then
  echo "no closing line"
  exit 1
fi
if [ "$expected" = clean ]; then
  [ $status -eq 0 ] || { echo "expected no failure, exit status $status"; exit 1; }
  exit 0
fi
[ $status -eq 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
echo "$output" | grep '^FAIL' | grep -Fq -- "$expected" || { echo "expected a FAIL with: $expected"; exit 1; }
