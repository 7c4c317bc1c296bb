#!/bin/bash
# Picking on the second of two monitors. Xvfb has one monitor only; Xorg
# with the dummy video driver runs a screen 2560 wide that xrandr splits into
# two monitors (its outputs DUMMY0 and DUMMY1) of 1280 x 960 side by side.
# The main window starts on the right one: the picking window must cover
# that monitor, and a click there must give the colour under the pointer.
# Usage: monitors_e2e.sh <tintlet> <e2e_helper>; exit 77 (skipped) when Xorg,
# its dummy driver or xrandr is missing or Xorg cannot be started here.
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"

command -v Xorg >/dev/null && command -v xrandr >/dev/null || { echo "skipped: no Xorg or xrandr"; exit 77; }
[ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || { echo "skipped: no dummy video driver"; exit 77; }

# The server takes no input devices of the machine; xdotool's input comes
# through the XTEST extension.
cat >"$WORK/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2560 960
    EndSubSection
EndSection
CONF

start_display() {
    start_server Xorg -displayfd 3 -config "$WORK/xorg.conf" -logfile "$WORK/xorg.log" -noreset -nolisten tcp ||
        { echo "skipped: Xorg did not start: $(tail -3 "$WORK/xserver.log")"; exit 77; }
}

picking_gone() { ! picking_shown; }

start_display
xrandr --addmode DUMMY1 1280x960 >/dev/null 2>&1
xrandr --output DUMMY0 --mode 1280x960 --pos 0x0 --output DUMMY1 --mode 1280x960 --pos 1280x0 >/dev/null 2>&1
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || { echo "skipped: xrandr made no second monitor"; exit 77; }
# The driver's root window is the virtual size from the start, yet the
# server's screen stays as wide as the first monitor (1280): the pointer is
# kept inside it, so every click meant for the right monitor lands on the
# left one's edge, and clients are told a screen of 1280. A real size change
# makes the screen as wide as both monitors.
xrandr --fb 2560x961 && xrandr --fb 2560x960
[ "$(xdpyinfo | awk '/dimensions:/ { print $2 }')" = 2560x960 ] ||
    { fail "the screen is $(xdpyinfo | awk '/dimensions:/ { print $2 }'), expected 2560x960"; finish ""; }
xdotool mousemove 2000 500
eval "$(xdotool getmouselocation --shell)"
[ "$X" = 2000 ] || { fail "the pointer does not reach the right monitor (x $X)"; finish ""; }

start_program "[windowsize]
left=1500
top=100
[settings]
autosave=0"
[ "$WX" -ge 1280 ] || fail "the main window did not start on the right monitor (x $WX)"
for colour in 30C060 B04090; do
    show_colour "$colour" 2200 500
    click_at $PICK_X $PICK_Y
    picking=""
    picking_shown() { picking=$(program_windows --name '^Tintlet$' | head -1); [ -n "$picking" ]; }
    wait_until 60 picking_shown && wait_until 60 window_at_rest "$picking"
    # The picking window covers the right monitor, not the left one.
    geometry=""
    for w in $(program_windows); do
        window_geometry "$w" && [ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] && geometry="$X,$Y"
    done
    [ "$geometry" = "1280,0" ] || fail "picking window at '$geometry', expected over the right monitor at 1280,0"
    xdotool mousemove 2290 590
    settle
    xdotool mousemove 2300 600 click 1
    wait_until 60 picking_gone || fail "the picking window did not close on the click"
    settle
    got=$(copy_row $ROW_HEX)
    [ "$got" = "#$colour" ] || fail "pick on the right monitor: HEX copied '$got', expected '#$colour'"
    kill "$HPID"; HPID=""
done
quit_program
stop_display
finish "pick on a second monitor"
