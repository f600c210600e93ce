#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# `zeft-host validate --quick` on another maker's plug-in must run to its
# end, whatever it finds (a group that crashes is one of its findings).
# Usage: peer_test.sh ZEFT_HOST PLUGIN
set -u
output=$("$1" validate "$2" --quick 2>&1)
echo "$output" | grep -E '^(pass|FAIL|skip) |passed, '
echo "$output" | grep -Eq '^[0-9]+ passed, [0-9]+ failed' || { echo "no closing line"; exit 1; }
