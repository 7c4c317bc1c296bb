#!/bin/bash
# own_display.sh COMMAND...: runs a window-test command on an Xvfb display
# of its own, with a runtime folder of its own, as one desktop session: tests
# running side by side share no pointer, focus, clipboard or instance
# channel. The server's options come from OWN_DISPLAY_SERVER (default: a
# 1600 x 1000 screen at 96 dpi). Ends with the command's exit status.
set -u
server=${OWN_DISPLAY_SERVER:--screen 0 1600x1000x24 -dpi 96}
work=$(mktemp -d "${TMPDIR:-/tmp}/own_display.XXXXXX") || exit 1
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if ! command -v Xvfb >/dev/null; then
  echo "own_display.sh: Xvfb is not installed; window tests need it (scripts/deps.sh installs it)" >&2
  exit 1
fi
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
# The server picks a free display itself and writes its number once it
# takes connections: no race with servers starting beside it.
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp $server 3>"$work/display" 2>"$work/server.log" &
xpid=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "own_display.sh: Xvfb did not start: $(tail -3 "$work/server.log")" >&2
  exit 1
fi
export DISPLAY=":$(head -1 "$work/display")"
"$@"
