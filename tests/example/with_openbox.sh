#!/bin/bash
# Runs a window-test binary with openbox managing the display ($DISPLAY),
# so the windows are framed, placed and focused as on a desktop.
set -u
openbox --sm-disable >/dev/null 2>&1 &
WM=$!
trap 'kill $WM 2>/dev/null; wait $WM 2>/dev/null' EXIT
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
"$@"
