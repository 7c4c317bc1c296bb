#!/bin/bash
# Two monitors of different sizes: 1920 x 1080 on the left and 1280 x 1024
# on the right, which leaves a gap on no monitor below the right one. Xvfb
# has one monitor only; Xorg with the dummy video driver runs a screen 3200
# wide that xrandr splits into two monitors (its outputs DUMMY0 and DUMMY1).
# - Picking, in both modes, with the main window on the right monitor: the
#   picking window covers both monitors, and a click on either gives the
#   colour under the pointer.
# - Every window the main window opens, with the main window on each
#   monitor, opens whole on that monitor.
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
        Virtual 3200 1080
    EndSubSection
EndSection
CONF

start_display() {
    start_server Xorg -displayfd 3 -config "$WORK/xorg.conf" -logfile "$WORK/xorg.log" -noreset -nolisten tcp ||
        { echo "skipped: Xorg did not start: $(tail -3 "$WORK/xserver.log")"; exit 77; }
}

# The monitors, as X Y WIDTH HEIGHT.
LEFT_MONITOR="0 0 1920 1080"
RIGHT_MONITOR="1920 0 1280 1024"

start_display
xrandr --addmode DUMMY1 1280x1024 >/dev/null 2>&1
xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --output DUMMY1 --mode 1280x1024 --pos 1920x0 >/dev/null 2>&1
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || { echo "skipped: xrandr made no second monitor"; exit 77; }
# The driver's root window is the virtual size from the start, yet the
# server's screen stays as wide as the first monitor: the pointer is kept
# inside it, so every click meant for the right monitor lands on the left
# one's edge, and clients are told a screen of 1920. A real size change
# makes the screen as wide as both monitors.
xrandr --fb 3200x1081 && xrandr --fb 3200x1080
[ "$(xdpyinfo | awk '/dimensions:/ { print $2 }')" = 3200x1080 ] ||
    { fail "the screen is $(xdpyinfo | awk '/dimensions:/ { print $2 }'), expected 3200x1080"; finish ""; }
xdotool mousemove 2500 500
eval "$(xdotool getmouselocation --shell)"
[ "$X" = 2500 ] || { fail "the pointer does not reach the right monitor (x $X)"; finish ""; }

# Window $1 whole inside the monitor $2 (X Y WIDTH HEIGHT); $3 names it.
on_monitor() {
    local X Y WIDTH HEIGHT WINDOW SCREEN mx my mw mh
    read -r mx my mw mh <<<"$2"
    window_geometry "$1" || { fail "$3: the window has gone away"; return; }
    [ "$X" -ge "$mx" ] && [ "$Y" -ge "$my" ] && [ $((X + WIDTH)) -le $((mx + mw)) ] &&
        [ $((Y + HEIGHT)) -le $((my + mh)) ] ||
        fail "$3: the window ${WIDTH}x${HEIGHT} at $X,$Y is not on the monitor at $mx,$my ${mw}x${mh}"
}

# --- picking on both monitors, in both modes --------------------------------
picking=""
picking_shown() { picking=$(program_windows --name '^Tintlet$' | head -1); [ -n "$picking" ]; }
picking_gone() { ! picking_shown; }

# $1 RRGGBB, $2 $3 where on the screen: click the pick button, move there,
# click.
pick_frozen() {
    click_at $PICK_X $PICK_Y
    wait_until 60 picking_shown && wait_until 60 window_at_rest "$picking" ||
        { fail "frozen pick at $2,$3: the picking window did not show"; return; }
    # The picking window covers both monitors, not the one the pick began on.
    local X Y WIDTH HEIGHT WINDOW SCREEN
    window_geometry "$picking" && [ "$X,$Y ${WIDTH}x$HEIGHT" = "0,0 3200x1080" ] ||
        fail "frozen pick: the picking window is at $X,$Y ${WIDTH}x$HEIGHT, expected over both monitors"
    xdotool mousemove $(($2 - 10)) $(($3 - 10))
    settle
    xdotool mousemove "$2" "$3" click 1
    wait_until 60 picking_gone || fail "frozen pick at $2,$3: the picking window did not close on the click"
    settle
}

# The same by pressing on the pick button, moving there and letting go.
pick_held() {
    xdotool mousemove $((WX + PICK_X)) $((WY + PICK_Y)) mousedown 1
    settle
    xdotool mousemove $(($2 - 10)) $(($3 - 10))
    settle
    xdotool mousemove "$2" "$3"
    settle
    xdotool mouseup 1
    settle
}

for mode in frozen held; do
    general=""
    [ $mode = held ] && general="[general]
tintletmode=0"
    start_program "$general
[windowsize]
left=2200
top=100
[settings]
autosave=0"
    on_monitor "$WIN" "$RIGHT_MONITOR" "$mode pick: the main window"
    # A colour on each monitor, and one more after it on the first again.
    for case in "30C060 600 500 left" "B04090 2900 600 right" "2050D0 900 300 left"; do
        read -r colour x y monitor <<<"$case"
        show_colour "$colour" $((x - 100)) $((y - 100))
        pick_$mode "$colour" "$x" "$y"
        got=$(copy_row $ROW_HEX)
        [ "$got" = "#$colour" ] || fail "$mode pick on the $monitor monitor: HEX copied '$got', expected '#$colour'"
    done
    kill "$HPID"; HPID=""
    quit_program
done

# --- windows open on the monitor of the window that opened them -------------
# $1 the monitor's name, $2 its rectangle, $3 the main window's left, $4 what
# opens the window (a key, or menu steps for open_from_menu), $5 its name.
opens_on() {
    start_program "[windowsize]
left=$3
top=150
[settings]
autosave=0"
    on_monitor "$WIN" "$2" "$5 from the $1 monitor: the main window"
    xdotool mousemove $((WX + 200)) $((WY + 120))
    if [ "$4" = key ]; then
        xdotool windowfocus "$WIN" 2>/dev/null
        settle
        xdotool key "$6"
        SETWIN=""
        wait_until 60 new_window_shown && wait_until 60 window_at_rest "$NEWWIN" && SETWIN=$NEWWIN
    else
        # shellcheck disable=SC2086
        open_from_menu $4
    fi
    if [ -z "$SETWIN" ]; then
        fail "$5 from the $1 monitor: no window opened"
    else
        on_monitor "$SETWIN" "$2" "$5 from the $1 monitor"
    fi
    # Ended outright: a modal window may hold the program's end back.
    kill -KILL "$PPID_PROG"; wait "$PPID_PROG" 2>/dev/null; PPID_PROG=""
    settle
}

for where in "left 300" "right 2100"; do
    read -r monitor left <<<"$where"
    rect=$LEFT_MONITOR
    [ "$monitor" = right ] && rect=$RIGHT_MONITOR
    opens_on "$monitor" "$rect" "$left" "Right 1" "the settings window"
    opens_on "$monitor" "$rect" "$left" key "the help window" F1
    opens_on "$monitor" "$rect" "$left" key "the colour list's open dialog" ctrl+o
done

stop_display
finish "two monitors"
