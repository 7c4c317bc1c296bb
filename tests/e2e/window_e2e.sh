#!/bin/bash
# The main window and the windows it opens, under a window manager (openbox)
# and without one, driven by xdotool: the smallest size and back, Arabic read
# right to left (the list's swatches, the group captions, the list's popup,
# the settings window's Save page footer), windows opened from an "always on
# top" main window staying above it, and no GTK complaint at the first show
# of every settings page. Pictures go to $TINTLET_SHOTS when set, else to the
# test's temporary folder.
# Usage: window_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"
command -v openbox >/dev/null || { echo "openbox is missing (scripts/deps.sh installs it)"; exit 77; }
command -v xprop >/dev/null || { echo "xprop is missing"; exit 77; }
SHOTS=${TINTLET_SHOTS:-$WORK/shots}
mkdir -p "$SHOTS"

# Place and size of window $1 on the screen (a window manager reparents,
# so xwininfo's absolute corner is the one to trust): GX GY GW GH, all 0
# and false for a window that has gone away.
geom() {
    GX=0; GY=0; GW=0; GH=0
    local out
    out=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {print "GX=" $4} /Absolute upper-left Y/ {print "GY=" $4}
                                   /Width:/ {print "GW=" $2} /Height:/ {print "GH=" $2}')
    [[ "$out" == *GH=* ]] || return 1
    eval "$out"
}
# Window $1 at $2 x $3.
sized() { geom "$1" && [ "$GW" = "$2" ] && [ "$GH" = "$3" ]; }
# Picture of window $2 as $SHOTS/$1.png, once everything is drawn.
xshot() {
    settle
    if ! geom "$2"; then
        [ "$2" = "$WIN" ] && wait_until 30 main_shown && geom "$WIN" || { fail "picture $1: window $2 has gone away"; return; }
    fi
    "$HELPER" shot "$SHOTS/$1.png" "$GX" "$GY" "$GW" "$GH"
}
# Bounds of the text (dark pixels) in a part of a picture: MINX MAXX MINY MAXY COUNT.
ink() { read -r MINX MAXX MINY MAXY COUNT < <("$HELPER" ink "$SHOTS/$1.png" "$2" "$3" "$4" "$5"); }
# Bounds of the pixels of colour $2 in a part of a picture, the same way.
colour() { read -r MINX MAXX MINY MAXY COUNT < <("$HELPER" colour "$SHOTS/$1.png" "$2" "$3" "$4" "$5" "$6"); }

# $1 language, $2 decimals, $3 more lines of [general], $4 a stored colour list.
start_in() {
    start_program "[general]
decimalplaces=$2
$3
[settings]
autosave=0
colorlist=1"
    echo "lang=$1" >"$(CONF)/lang.cfg"
    quit_program
    printf '%s' "$4" >"$(CONF)/colors.txt"
    start_program_keep
    xdotool mousemove 0 0
    settle
}

# F10 opens File, the arrow towards the next menu reaches Settings, its
# first item opens the window (see use_e2e.sh). SETWIN is the new window.
open_settings() {
    open_from_menu "$1" 1
}

# With the window manager's own key.
gone() { ! xdotool search --all --onlyvisible --pid "$PPID_PROG" 2>/dev/null | grep -qx "$1"; }
close_window() {
    xdotool windowactivate --sync "$1" key alt+F4 2>/dev/null
    wait_until 60 gone "$1" || fail "window $1 did not close on Alt+F4"
    settle
}

# Sizes window $1 down to the smallest its size hints allow: a window manager
# would stop there, and without one nothing else resizes a window. On a busy
# machine the program may still be laying out when the hints are first read.
to_smallest() {
    wait_until 30 min_hint "$1" || { fail "window $1 has no minimum size"; return; }
    # shellcheck disable=SC2086
    xdotool windowsize "$1" $HINT
    wait_until 60 smallest_taken "$1" sized || fail "window $1 did not take its smallest size $HINT: it is $GW $GH"
    settle
}

no_complaints() {
    local n
    n=$(gtk_complaints)
    [ "$n" -eq 0 ] || fail "$1: $n GTK complaints, the first: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
}

# Window $1 is transient for the main window and stacked above it.
above_main() {
    local tf order
    tf=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*')
    [ -n "$tf" ] && [ $((tf)) -eq "$WIN" ] || fail "$2: not transient for the main window ($tf)"
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x')
    local i=0 mainAt=-1 winAt=-1
    for id in $order; do
        [ $((id)) -eq "$WIN" ] && mainAt=$i
        [ $((id)) -eq "$1" ] && winAt=$i
        i=$((i + 1))
    done
    [ "$winAt" -gt "$mainAt" ] || fail "$2: stacked below the main window ($winAt, main $mainAt)"
}

start_display

# --- the smallest size keeps the controls usable; going back restores -----
# The swatch (its border is C8D0D5) keeps a height, and the picture at the
# first size is the same before and after the smallest size.
for wm in 1 0; do
    [ "$wm" = 1 ] && start_wm
    for case in en:2 ja:2 ar:2 en:6; do
        lang=${case%:*}; decimals=${case#*:}
        name="size_${lang}_${decimals}_wm$wm"
        start_in "$lang" "$decimals" "" ""
        xshot "${name}_first" "$WIN"
        W0=$GW; H0=$GH
        to_smallest "$WIN"
        xshot "${name}_smallest" "$WIN"
        colour "${name}_smallest" D5D0C8 0 0 "$GW" $((GH / 2))
        [ "$COUNT" -gt 0 ] && [ $((MAXY - MINY)) -ge 40 ] ||
            fail "$name: the swatch at the smallest size is $((MAXY - MINY)) px high"
        xdotool windowsize "$WIN" "$W0" "$H0"
        wait_until 60 sized "$WIN" "$W0" "$H0" || fail "$name: the window did not take its first size again"
        xshot "${name}_back" "$WIN"
        cmp -s "$SHOTS/${name}_first.png" "$SHOTS/${name}_back.png" ||
            fail "$name: the window at its first size looks different after the smallest size"
        no_complaints "$name"
        quit_program
    done
    [ "$wm" = 1 ] && stop_wm
done

# --- Arabic reads right to left ----------------------------------------------
# At the first size (431 wide): the list's group is the right 45 % in English
# and the left 45 % in Arabic; the captions of the upper groups lie in the
# band 35..53, that of the rows' group in 312..335; the list's first item in
# 58..82.
start_wm
for lang in en ar; do
    start_in "$lang" 2 "" "#FF00FF
"
    xshot "rtl_${lang}_main" "$WIN"
    W=$GW
    half=$((W / 2))
    [ "$lang" = ar ] && listLeft=0 || listLeft=$half
    colour "rtl_${lang}_main" FF00FF "$listLeft" 58 "$half" 24
    swatchMin=$MINX; swatchMax=$MAXX
    [ "$COUNT" -gt 0 ] || fail "$lang: no swatch in the list"
    # The swatch's outline is dark too: text is looked for beside it.
    ink "rtl_${lang}_main" "$listLeft" 58 $((swatchMin - 2 - listLeft)) 24; textLeft=$COUNT
    ink "rtl_${lang}_main" $((swatchMax + 3)) 58 $((listLeft + half - swatchMax - 3)) 24; textRight=$COUNT
    if [ "$lang" = ar ]; then
        [ "$textLeft" -gt 0 ] && [ "$textRight" -eq 0 ] ||
            fail "ar: the item's text is not left of its swatch ($textLeft left, $textRight right)"
        [ "$swatchMax" -gt $((W * 45 / 100 - 40)) ] || fail "ar: the swatch ($swatchMax) is not at the list's right edge"
    else
        [ "$textRight" -gt 0 ] && [ "$textLeft" -eq 0 ] ||
            fail "en: the item's text is not right of its swatch ($textLeft left, $textRight right)"
        [ "$swatchMin" -lt $((W * 55 / 100 + 40)) ] || fail "en: the swatch ($swatchMin) is not at the list's left edge"
    fi
    # Captions: at the right end of their groups in Arabic, the left end in English.
    ink "rtl_${lang}_main" 0 35 "$half" 18; leftMin=$MINX; leftMax=$MAXX
    ink "rtl_${lang}_main" "$half" 35 "$half" 18; rightMin=$MINX; rightMax=$MAXX
    ink "rtl_${lang}_main" 0 312 "$W" 23; rowsMin=$MINX; rowsMax=$MAXX
    if [ "$lang" = ar ]; then
        [ "$leftMax" -gt $((W * 45 / 100 - 40)) ] && [ "$leftMin" -gt 30 ] ||
            fail "ar: the list's caption ($leftMin..$leftMax) is not at its group's right end"
        [ "$rightMax" -gt $((W - 40)) ] || fail "ar: the swatch group's caption ends at $rightMax"
        [ "$rowsMax" -gt $((W - 40)) ] && [ "$rowsMin" -gt "$half" ] ||
            fail "ar: the rows' caption ($rowsMin..$rowsMax) is not at the right"
    else
        [ "$leftMin" -lt 30 ] || fail "en: the swatch group's caption starts at $leftMin"
        [ "$rightMin" -lt $((W * 55 / 100 + 40)) ] || fail "en: the list's caption starts at $rightMin"
        [ "$rowsMin" -lt 30 ] || fail "en: the rows' caption starts at $rowsMin"
    fi
    # The list's popup, opened by a right click: items aligned to the right
    # and opening to the left of the pointer in Arabic.
    geom "$WIN"
    px=$((GX + listLeft + half / 2)); py=$((GY + 70))
    xdotool mousemove "$px" "$py" click 3
    popup_shown() {
        MENU=""
        for id in $(others); do
            geom "$id" && [ "$GW" -gt 20 ] && [ "$GH" -gt 20 ] && MENU=$id
        done
        [ -n "$MENU" ]
    }
    wait_until 60 popup_shown && wait_until 60 window_at_rest "$MENU"
    if [ -z "$MENU" ]; then
        fail "$lang: the list's popup did not open"
    else
        xshot "rtl_${lang}_popup" "$MENU"
        # Three items (load, save, remove all) of different widths: their
        # starts line up in English, their ends in Arabic.
        starts=""; ends=""
        for item in 0 1 2; do
            ink "rtl_${lang}_popup" 0 $((item * GH / 3)) "$GW" $((GH / 3))
            starts="$starts $MINX"; ends="$ends $MAXX"
        done
        spread() { echo $1 | tr ' ' '\n' | sort -n | sed -n '1p;$p' | tr '\n' ' ' | awk '{print $2 - $1}'; }
        if [ "$lang" = ar ]; then
            [ "$(spread "$ends")" -le 2 ] && [ "$(spread "$starts")" -gt 4 ] ||
                fail "ar: popup items not aligned right (starts$starts, ends$ends)"
            [ $((GX + GW)) -le $((px + 4)) ] || fail "ar: popup does not open left of the pointer"
        else
            [ "$(spread "$starts")" -le 2 ] && [ "$(spread "$ends")" -gt 4 ] ||
                fail "en: popup items not aligned left (starts$starts, ends$ends)"
        fi
    fi
    xdotool key Escape
    wait_until 60 only_main_shown || fail "$lang: the popup did not close on Escape"
    settle
    # The Save page's footer: text, then its link; right to left the link has
    # a line of its own below the text rather than being glued to its start.
    [ "$lang" = ar ] && next_menu=Left || next_menu=Right
    open_settings "$next_menu"
    if [ -z "$SETWIN" ]; then
        fail "$lang: settings window did not open"
    else
        xdotool windowfocus "$SETWIN" 2>/dev/null
        settle
        xdotool key ctrl+Next ctrl+Next ctrl+Next
        settle
        xshot "rtl_${lang}_save" "$SETWIN"
        colour "rtl_${lang}_save" 5472B5 0 $((GH / 2)) "$GW" $((GH / 2))
        linkMin=$MINX; linkMax=$MAXX; linkTop=$MINY; linkBottom=$MAXY
        [ "$COUNT" -gt 0 ] || fail "$lang: no link in the Save page's footer"
        ink "rtl_${lang}_save" 0 "$linkTop" "$GW" $((linkBottom - linkTop + 1))
        sameLine=$COUNT
        ink "rtl_${lang}_save" 0 $((linkTop - 22)) "$GW" 20
        lineAbove=$COUNT
        if [ "$lang" = ar ]; then
            [ "$sameLine" -eq 0 ] && [ "$lineAbove" -gt 0 ] ||
                fail "ar: the footer's link is not on a line of its own below the text ($sameLine, $lineAbove)"
        else
            ink "rtl_${lang}_save" 0 "$linkTop" "$linkMin" $((linkBottom - linkTop + 1))
            [ "$COUNT" -gt 0 ] || fail "en: the footer's text does not stand before its link"
        fi
        close_window "$SETWIN"
    fi
    no_complaints "right to left, $lang"
    quit_program
done

# --- windows opened from an "always on top" main window stay above it ------
for mode in 0 1; do
    start_in en 2 "alwaysontop=1
tintletmode=$mode" ""
    xprop -id "$WIN" _NET_WM_STATE | grep -q ABOVE || fail "mode $mode: the main window is not always on top"
    open_settings Right
    if [ -z "$SETWIN" ]; then
        fail "mode $mode: settings window did not open"
    else
        above_main "$SETWIN" "mode $mode, settings window"
        # A click on the main window leaves the settings window above it.
        geom "$WIN"
        xdotool mousemove $((GX + 20)) $((GY + GH - 20)) click 1
        settle
        above_main "$SETWIN" "mode $mode, settings window after a click on the main window"
        xshot "ontop_${mode}_settings" "$WIN"
        close_window "$SETWIN"
    fi
    # The info window (F1) and the open dialog (Ctrl+O).
    for keys in F1 ctrl+o; do
        xdotool windowfocus "$WIN" 2>/dev/null
        settle
        xdotool key "$keys"
        other=""
        wait_until 60 new_window_shown && wait_until 60 window_at_rest "$NEWWIN" && other=$NEWWIN
        if [ -z "$other" ]; then
            fail "mode $mode: $keys opened no window"
        else
            above_main "$other" "mode $mode, window of $keys"
            close_window "$other"
        fi
    done
    no_complaints "always on top, mode $mode"
    quit_program
done
# A message box: the stored list holds one colour more than fits.
list=$(seq 0 100000 | awk '{ printf "#%06X\n", $1 * 167 }')
start_in en 2 "alwaysontop=1" "$list
"
wait_until 60 others_shown
box=$(others | tail -1)
if [ -z "$box" ]; then
    fail "too long a list: no message"
else
    above_main "$box" "message box"
    xdotool windowactivate --sync "$box" key Return 2>/dev/null
    wait_until 60 only_main_shown || fail "too long a list: the message box did not close on Return"
fi
quit_program
stop_wm

# --- no GTK complaint at the first show of any settings page -----------------
# In three languages, at the settings window's first size and at its
# smallest, with a window manager and without.
for wm in 1 0; do
    [ "$wm" = 1 ] && start_wm
    for lang in en ar ja; do
        [ "$lang" = ar ] && next_menu=Left || next_menu=Right
        start_in "$lang" 2 "" ""
        open_settings "$next_menu"
        if [ -z "$SETWIN" ]; then
            fail "$lang: settings window did not open"
        else
            for size in first smallest; do
                [ "$size" = smallest ] && to_smallest "$SETWIN"
                settle
                xdotool windowfocus "$SETWIN" 2>/dev/null
                for page in 1 2 3 4; do
                    xdotool key ctrl+Next
                    settle
                done
                xshot "pages_${lang}_${size}_wm$wm" "$SETWIN"
                no_complaints "settings pages, $lang, $size size, window manager $wm"
            done
        fi
        quit_program
    done
    [ "$wm" = 1 ] && stop_wm
done

stop_display
finish "windows end to end"
