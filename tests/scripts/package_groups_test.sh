#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every package group, scripts/packages/GROUP.txt, is named where developers
# look for the groups: install-deps.sh's usage and DEVELOPERS.md's Packages
# item. Usage: package_groups_test.sh SOURCE_DIR
set -u
root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# The parenthesised list after "GROUP.txt", over however many lines it takes.
usage=$(grep '^#' "$root/scripts/install-deps.sh" | tr -d '#' | tr '\n' ' ' |
  sed -n 's/.*GROUP\.txt (\([^)]*\)).*/\1/p')
[ -n "$usage" ] || fail "install-deps.sh's usage lists no groups"
developers=$(sed -n '/^- Packages:/,/^- /p' "$root/DEVELOPERS.md")
[ -n "$developers" ] || fail "DEVELOPERS.md has no Packages item"

for list in "$root"/scripts/packages/*.txt; do
  group=$(basename "$list" .txt)
  echo "$usage" | tr -d ',;' | tr ' ' '\n' | grep -qx "$group" ||
    fail "install-deps.sh's usage omits the group $group: ($usage)"
  echo "$developers" | grep -qF "\`$group\`" || fail "DEVELOPERS.md's Packages item omits \`$group\`"
done
echo "package groups: all named"
