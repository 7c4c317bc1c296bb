#!/bin/bash
# with_dpi.sh WAY DPI COMMAND...: runs a window-test command on an X display
# of its own whose text resolution is DPI, set the way WAY names:
#   plain      nothing set (DPI must be 96);
#   xft        the X resource Xft.dpi, as a desktop sets it; the server
#              keeps its physical 96 dpi, so only the toolkit's text
#              resolution tells the size;
#   textscale  GTK's text scale (GDK_DPI_SCALE);
#   window     whole-window scaling: GDK_SCALE=2, the text scaled to DPI
#              (144 comes out as 2 x 0.75, as X11 desktops scale by halves).
# The screen is 1600 x 1000 unless WITH_DPI_SCREEN gives another (WIDTHxHEIGHT).
# Fails when the command fails or anything in its output is a GTK critical
# or warning.
set -u
way=$1
dpi=$2
shift 2
screen="-screen 0 ${WITH_DPI_SCREEN:-1600x1000}x24"
case $way in
  plain)
    [ "$dpi" = 96 ] || { echo "with_dpi.sh: plain runs at 96 dpi only" >&2; exit 2; }
    server="$screen -dpi 96" ;;
  xft)
    # Without -noreset the server forgets the resource when xrdb, its first
    # client, leaves.
    server="-noreset $screen -dpi 96" ;;
  textscale)
    export GDK_DPI_SCALE
    GDK_DPI_SCALE=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
    server="$screen -dpi $dpi" ;;
  window)
    export GDK_SCALE=2 GDK_DPI_SCALE
    GDK_DPI_SCALE=$(awk -v d="$dpi" 'BEGIN { print d / 192 }')
    # A screen scaled whole has its pixels doubled: the windows see the
    # same 1600 x 1000 as at 96 dpi.
    server="-screen 0 3200x2000x24 -dpi $dpi" ;;
  *)
    echo "with_dpi.sh: WAY is plain, xft, textscale or window, not '$way'" >&2
    exit 2 ;;
esac
log=$(mktemp "${TMPDIR:-/tmp}/with_dpi.XXXXXX")
trap 'rm -f "$log"' EXIT
own=$(dirname "$0")/own_display.sh
export OWN_DISPLAY_SERVER=$server
if [ "$way" = xft ] && ! command -v xrdb >/dev/null; then
  echo "with_dpi.sh: xrdb is not installed; the xft way needs it (scripts/deps.sh installs it)" >&2
  exit 1
fi
if [ "$way" = xft ]; then
  "$own" bash -c 'echo "Xft.dpi: $0" | xrdb -merge && exec "$@"' "$dpi" "$@" 2>&1 | tee "$log"
else
  "$own" "$@" 2>&1 | tee "$log"
fi
rc=${PIPESTATUS[0]}
if grep -qE 'Gtk-(CRITICAL|WARNING)' "$log"; then
  echo "with_dpi.sh: GTK complained $(grep -cE 'Gtk-(CRITICAL|WARNING)' "$log") times ($way, $dpi dpi)" >&2
  [ "$rc" -ne 0 ] || rc=1
fi
exit "$rc"
