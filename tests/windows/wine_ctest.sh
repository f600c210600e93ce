#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine, on a private X display.
#   wine_ctest.sh <Windows build folder> [ctest arguments...]
# Wine keeps a prefix of its own under the build folder. Every Wine command is
# bounded in time: a Wine that waits for a dialog or a pipe must not hold CI.
set -eu
build=$(cd "$1" && pwd)
shift

export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  timeout 30 wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The display is fixed when Wine's desktop first starts: start the X server
# before anything of Wine, so headless and window tests share it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

# A prefix made once per build folder; a half-made one is made again.
if [ ! -f "$WINEPREFIX/.zeft-ready" ]; then
  rm -rf "$WINEPREFIX"
  timeout 300 wine wineboot -i </dev/null >/dev/null 2>&1
  # A crash must end the program, not open a dialog that waits for ever.
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
    /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  # There is no window manager: Wine must not wait for one (2 s at every
  # top-level window that appears or goes).
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed \
    /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  timeout 60 wineserver -w
  touch "$WINEPREFIX/.zeft-ready"
fi

# A persistent server and a warm-up run: Wine's background services start
# now, with their output going nowhere, instead of inheriting a test's pipe.
wineserver -p
timeout 120 wine wineboot </dev/null >/dev/null 2>&1

timeout 1800 ctest --test-dir "$build" --timeout 300 "$@"
