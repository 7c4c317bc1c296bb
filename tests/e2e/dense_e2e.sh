#!/bin/bash
# Windows on a dense screen (1920 x 1200, text at 192 dpi by Xft.dpi) under
# a window manager (openbox), whose frame the program learns only once a
# window is on screen:
# - the settings window opened straight on its save page by the menu, in a
#   fresh start, ends inside the work area, also after it is made narrow;
# - the main window made as small as it goes comes back at exactly that size,
#   also when the stored size is applied before the frame is known (a start
#   without the window manager), in English, Japanese and Arabic.
# Fails on any GTK complaint.
# Usage: dense_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"
command -v openbox >/dev/null || { echo "openbox is missing (scripts/deps.sh installs it)"; exit 77; }
command -v xprop >/dev/null || { echo "xprop is missing"; exit 77; }
command -v xrdb >/dev/null || { echo "xrdb is missing"; exit 77; }

# Without -noreset the server forgets the resource when xrdb, its first
# client, leaves.
start_server Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -dpi 96 -nolisten tcp ||
    die "cannot start Xvfb: $(tail -3 "$WORK/xserver.log")"
echo "Xft.dpi: 192" | xrdb -merge

no_complaints() {
    local n
    n=$(gtk_complaints)
    [ "$n" -eq 0 ] || fail "$1: $n GTK complaints, the first: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
}
# The program in language $1 with the start settings $2 (empty: none).
start_in() {
    export XDG_CONFIG_HOME="$WORK/config"
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$(CONF)"
    echo "lang=$1" >"$(CONF)/lang.cfg"
    [ -n "$2" ] && printf '%s\n' "$2" >"$(CONF)/start.tlx"
    start_program_keep
}
# Window $1's frame on the screen: FX FY FW FH (the client's place and size
# and the window manager's frame extents around it).
frame_of() {
    local out ext
    out=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {print "CX=" $4} /Absolute upper-left Y/ {print "CY=" $4}
                                   /Width:/ {print "CW=" $2} /Height:/ {print "CH=" $2}')
    [[ "$out" == *CH=* ]] || return 1
    eval "$out"
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9][0-9, ]*$' | tr -d ' ')
    [ -n "$ext" ] || return 1
    IFS=, read -r EL ER ET EB <<<"$ext"
    FX=$((CX - EL)); FY=$((CY - ET)); FW=$((CW + EL + ER)); FH=$((CH + ET + EB))
}
# Window $1's frame lies inside the work area; $2 names the case.
inside_work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA | grep -o '= [0-9, ]*' | tr -d '= ' | cut -d, -f1-4)
    IFS=, read -r AX AY AW AH <<<"$area"
    wait_until 30 frame_of "$1" || { fail "$2: the window has no frame"; return; }
    [ "$FY" -ge "$AY" ] && [ $((FY + FH)) -le $((AY + AH)) ] && [ "$FX" -ge "$AX" ] && [ $((FX + FW)) -le $((AX + AW)) ] ||
        fail "$2: the frame ${FW}x${FH} at $FX,$FY is not inside the work area ${AW}x${AH} at $AX,$AY"
}
# Window $1's client area at $2 x $3.
sized_as() { frame_of "$1" && [ "$CW" = "$2" ] && [ "$CH" = "$3" ]; }
stored_size() { grep -E '^(width|height)=' "$(CONF)/start.tlx" | tr '\n' ' '; }

start_wm

# --- the settings window opened straight on its save page -------------------
# Settings, then the fourth item: General, Clipboard, Language, Save.
for lang in en ja; do
    start_in "$lang" ""
    open_from_menu Right 4
    if [ -z "$SETWIN" ]; then
        fail "$lang: the settings window did not open"
    else
        inside_work_area "$SETWIN" "$lang, settings window opened on its save page"
        # Made as narrow as it goes, as the user drags its edge.
        wait_until 30 min_hint "$SETWIN" || fail "$lang: the settings window has no least size"
        frame_of "$SETWIN" && xdotool windowsize "$SETWIN" "${HINT%% *}" "$CH"
        settle
        wait_until 30 window_at_rest "$SETWIN"
        inside_work_area "$SETWIN" "$lang, settings window made narrow"
    fi
    no_complaints "$lang, settings window"
    quit_program
done

# --- the main window's least size comes back exactly --------------------------
for lang in en ja ar; do
    start_in "$lang" "[settings]
autosave=1
[windowsize]
top=30
left=50
width=1000
height=880"
    wait_until 30 min_hint "$WIN" || die "$lang: the main window has no least size"
    # shellcheck disable=SC2086
    xdotool windowsize "$WIN" $HINT
    wait_until 60 smallest_taken "$WIN" sized_as || fail "$lang: the main window did not take its least size $HINT"
    quit_program
    least=$(stored_size)
    # Without the window manager the stored size is applied before any frame
    # is known (with one, that depends on when its answer comes); then with
    # it again.
    for wm in 0 1; do
        [ "$wm" = 0 ] && stop_wm || start_wm
        start_program_keep
        no_complaints "$lang, start with window manager $wm"
        quit_program
        [ "$(stored_size)" = "$least" ] ||
            fail "$lang: the least size $least came back as $(stored_size) (window manager $wm)"
    done
done
stop_wm

stop_display
finish "dense screen windows end to end"
