#!/bin/bash
# with_dpi.sh DPI COMMAND...: runs a window-test command on an X display of
# its own at DPI dots per inch, text included. A bare display has no desktop
# settings to tell GTK the font resolution, so GTK's text scale stands in.
set -u
dpi=$1
shift
export GDK_DPI_SCALE
GDK_DPI_SCALE=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
exec xvfb-run -a -s "-screen 0 1600x1000x24 -dpi $dpi" "$@"
