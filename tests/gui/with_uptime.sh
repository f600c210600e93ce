#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as on a system that started DAYS days ago: in a time
# namespace of its own whose monotonic and boot clocks are set forward
# (making one takes the right to, as root has).
#   with_uptime.sh DAYS PROGRAM [ARGS...]
set -eu
days=$1
shift
now=$(cut -d' ' -f1 /proc/uptime)
offset=$(awk -v days="$days" -v now="$now" 'BEGIN { printf "%d", days * 86400 - now }')
exec unshare --time --fork --monotonic "$offset" --boottime "$offset" sh -c '
  echo "uptime $(awk "{ printf \"%.2f\", \$1 / 86400 }" /proc/uptime) days"
  exec "$@"' sh "$@"
