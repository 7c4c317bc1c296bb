#!/bin/bash
# Picks colours from a window of known colour with the real program under
# Xvfb, driven by xdotool, in both pick modes: checks the HEX row through
# its copy button and the clipboard, and the stored colour list after exit.
# Between two picks the window changes colour: every pick must see the
# screen as it is then, never an earlier picture.
# Usage: pick_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"

SETTINGS_COMMON='[settings]
autosave=1
colorlist=1'

# The picking window, the program's window as large as the screen.
picking_shown() { [ -n "$(program_windows --name '^Tintlet$')" ]; }
picking_gone() { ! picking_shown; }

# $1 RRGGBB: click, move over the screen, click.
pick_frozen() {
    show_colour "$1"
    click_at $PICK_X $PICK_Y
    wait_until 60 picking_shown || die "frozen pick: the picking window did not show"
    settle
    xdotool mousemove 1240 390
    settle
    xdotool mousemove 1250 400
    settle
    xdotool click 1
    wait_until 60 picking_gone || die "frozen pick: the picking window did not close on the click"
    settle
}

# $1 RRGGBB: press, move over the screen, release.
pick_held() {
    show_colour "$1"
    xdotool mousemove $((WX + PICK_X)) $((WY + PICK_Y)) mousedown 1
    settle
    xdotool mousemove 1240 390
    settle
    xdotool mousemove 1250 400
    settle
    xdotool mouseup 1
    settle
}

for mode in frozen held; do
    start_display
    if [ $mode = frozen ]; then
        start_program "$SETTINGS_COMMON"
    else
        start_program "[general]
tintletmode=0
$SETTINGS_COMMON"
    fi
    for colour in C81428 20B030 2080F0 C81428; do
        pick_$mode $colour
        got=$(copy_row $ROW_HEX)
        [ "$got" = "#$colour" ] || fail "$mode pick: HEX copied '$got', expected '#$colour'"
    done
    quit_program
    list=$(tr '\n' ' ' <"$(CONF)/colors.txt" 2>/dev/null)
    [ "$list" = "#FFFFFF #000000 #C81428 #20B030 #2080F0 #C81428 " ] ||
        fail "$mode pick: colors.txt holds '$list'"
    stop_display
done

finish "end-to-end picks"
