#!/bin/bash
# The colour list's selection and the number fields in a user's hands, under
# Xvfb with a window manager (openbox), driven by xdotool:
# - after every removal command (popup, Del keys) newly added colours come in
#   unselected, and Del then removes exactly the colours shown selected; a
#   drag after a removal moves the clicked colour alone;
# - at every number of decimals, 0 to 9, reached through the settings window,
#   each row's copy text equals a reference computed here from the colour;
#   start-up with three decimals shows white's xyz exactly;
# - a field left with a value beyond its limit shows the limit, and the
#   colour follows it.
# Any GTK complaint on the program's output fails the run. Pictures go to
# $TINTLET_SHOTS when set.
# Usage: list_fields_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"

command -v openbox >/dev/null || { echo "openbox is missing (scripts/deps.sh installs it)"; exit 1; }
start_display
start_wm --sm-disable

# Under a window manager the window is framed; xwininfo gives the corner of
# its client area, where the places below are measured from: X Y WIDTH
# HEIGHT of window $1, false when it has gone away.
client_area() {
    local out
    out=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { print "X=" $4 }
        /Absolute upper-left Y/ { print "Y=" $4 } /Width:/ { print "WIDTH=" $2 } /Height:/ { print "HEIGHT=" $2 }')
    [[ "$out" == *HEIGHT=* ]] || return 1
    eval "$out"
}

# The main window's client area (a main window that went away is looked up
# again).
main_client_area() {
    client_area "$WIN" && return 0
    wait_until 30 main_shown && client_area "$WIN" || die "the main window has gone away"
}

place_window() {
    local X Y WIDTH HEIGHT
    settle
    main_client_area
    WX=$X; WY=$Y
    find_rows
}

# As the shared one, with the framed window's client area.
shot() {
    local dir=${TINTLET_SHOTS:-$WORK/shots} X Y WIDTH HEIGHT
    mkdir -p "$dir"
    settle
    if [ -z "${2:-}" ]; then
        main_client_area
    elif ! client_area "$2"; then
        fail "picture $1: window $2 has gone away"
        return
    fi
    "$HELPER" shot "$dir/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# The rows' heights follow the font the number fields need at the current
# decimals, so the rows are found afresh from their copy buttons, whose
# pictures are drawn in one dark grey: nine groups down the buttons' column.
# The rows found on the screen now, into ROWS; false unless there are nine.
rows_shown() {
    local args="" y X Y WIDTH HEIGHT
    # The window widens when the decimals need it; the buttons keep their
    # distance to its right edge.
    main_client_area
    COPY_X=$((WIDTH - 28))
    for y in $(seq 280 640); do args="$args $((WX + COPY_X)) $((WY + y))"; done
    # shellcheck disable=SC2086
    ROWS=$("$HELPER" pixels $args | awk '$1 == "464646" { y = NR + 279
            if (n == 0 || y - last > 12) { if (n) printf "%d ", (first + last) / 2; first = y; n++ }
            last = y }
        END { if (n) printf "%d", (first + last) / 2 }')
    [ "$(echo $ROWS | wc -w)" -eq 9 ]
}

# A new layout is drawn once the program has settled; until then some rows
# may be missing.
find_rows() {
    settle
    if ! wait_until 30 rows_shown; then
        fail "found $(echo $ROWS | wc -w) copy buttons ($ROWS), expected nine"
        return
    fi
    # shellcheck disable=SC2086
    set -- $ROWS
    ROW_HEX=$1; ROW_RGB=$2; ROW_RGBP=$3; ROW_CMYK=$4; ROW_CMY=$5; ROW_HSV=$6; ROW_XYZ=$8; ROW_XYZK=$9
}

SWATCH_X=120; SWATCH_Y=150     # the colour field
LIST_SWATCH_X=264              # the small swatch of a list item
LIST_BG_X=400                  # the item's background, right of its text
LIST_Y0=73; LIST_DY=21         # the middle of the first item; item height
LIST_EMPTY_Y=270               # inside the list, below the items
FIELD_RED_X=140; FIELD_CMYK_C_X=125; HEX_X=200
SELECTED_BG=3584E4             # the theme's selection colour

# Items as "RRGGBB" or "RRGGBB*" (selected), up to the first empty row.
list_state() {
    local args="" i
    for i in 0 1 2 3 4 5 6 7 8; do
        args="$args $((WX + LIST_SWATCH_X)) $((WY + LIST_Y0 + i * LIST_DY)) $((WX + LIST_BG_X)) $((WY + LIST_Y0 + i * LIST_DY))"
    done
    # shellcheck disable=SC2086
    "$HELPER" pixels $args | paste - - | awk -v sel=$SELECTED_BG '
        $1 == "FFFFFF" && $2 == "FFFFFF" { exit }
        { printf "%s%s%s", (NR > 1 ? " " : ""), $1, ($2 == sel ? "*" : "") }'
}

# Shows colour $1 (RRGGBB) by typing it into HEX, then adds it by a click
# on the colour field.
add_colour() {
    xdotool mousemove $((WX + HEX_X)) $((WY + ROW_HEX)) click --repeat 3 --delay 80 1
    settle
    xdotool type --delay 30 "#$1"
    settle
    click_at $SWATCH_X $SWATCH_Y
}

focus_list() { click_at 330 $LIST_EMPTY_Y; }
click_item() { click_at 330 $((LIST_Y0 + $1 * LIST_DY)); }
popup() {
    xdotool mousemove $((WX + 330)) $((WY + LIST_EMPTY_Y)) click 3
    wait_until 60 others_shown || fail "the list's popup did not open"
    settle
    # shellcheck disable=SC2068
    xdotool key $@ Return
    settle
}

expect_list() {
    local got
    got=$(list_state)
    [ "$got" = "$2" ] || fail "$1: list shows '$got', expected '$2'"
}

start_program "[settings]
autosave=0"
place_window

# $1 name, $2 how the selection is made, $3 the command, $4 the list after
# it, $5 the list after two colours and a random one were added, $6 after Del.
# "??????" stands for the random colour.
n=0
scenario() {
    local name=$1 select=$2 command=$3 after=$4 added=$5 deleted=$6
    n=$((n + 1))
    focus_list
    xdotool key ctrl+Delete
    settle
    local base=$((n * 16))
    local c1 c2 c3 c4 c5 c6
    c1=$(printf '%02X1010' $base); c2=$(printf '%02X2020' $base); c3=$(printf '%02X3030' $base)
    c4=$(printf '%02X4040' $base); c5=$(printf '10%02X50' $base); c6=$(printf '20%02X60' $base)
    for c in $c1 $c2 $c3 $c4; do add_colour $c; done
    case $select in
        all) click_item 0; xdotool key ctrl+a ;;
        some) click_item 1; xdotool keydown ctrl; click_item 3; xdotool keyup ctrl ;;
    esac
    settle
    case $command in
        popup_all) popup Up ;;
        popup_selected) popup Down Down Down ;;
        popup_not_selected) popup Down Down Down Down ;;
        del) xdotool key Delete ;;
        shift_del) xdotool key shift+Delete ;;
        ctrl_del) xdotool key ctrl+Delete ;;
    esac
    settle
    subst() { echo "$1" | sed "s/c1/$c1/g; s/c2/$c2/g; s/c3/$c3/g; s/c4/$c4/g; s/c5/$c5/g; s/c6/$c6/g"; }
    expect_list "$name" "$(subst "$after")"
    add_colour "$c5"
    add_colour "$c6"
    xdotool key ctrl+r
    settle
    local got want
    got=$(list_state | sed -E 's/(^| )[0-9A-F]{6}(\*?)$/\1??????\2/')
    want=$(subst "$added")
    [ "$got" = "$want" ] || fail "$name, then added: list shows '$got', expected '$want'"
    shot "list_$n"
    focus_list
    xdotool key Delete
    settle
    got=$(list_state | sed -E 's/(^| )[0-9A-F]{6}(\*?)$/\1??????\2/')
    want=$(subst "$deleted")
    [ "$got" = "$want" ] || fail "$name, then Del: list shows '$got', expected '$want'"
}

scenario "Ctrl+A, popup Remove All" all popup_all "" "c5 c6 ??????" "c5 c6 ??????"
scenario "Ctrl+A, popup Remove Selected" all popup_selected "" "c5 c6 ??????" "c5 c6 ??????"
scenario "Ctrl+A, popup Remove not Selected" all popup_not_selected "c1* c2* c3* c4*" \
    "c1* c2* c3* c4* c5 c6 ??????" "c5 c6 ??????"
scenario "Ctrl+A, Del" all del "" "c5 c6 ??????" "c5 c6 ??????"
scenario "Ctrl+A, Shift+Del" all shift_del "c1* c2* c3* c4*" "c1* c2* c3* c4* c5 c6 ??????" "c5 c6 ??????"
scenario "Ctrl+A, Ctrl+Del" all ctrl_del "" "c5 c6 ??????" "c5 c6 ??????"
scenario "two selected, popup Remove Selected" some popup_selected "c1 c3" "c1 c3 c5 c6 ??????" \
    "c1 c3 c5 c6 ??????"
scenario "two selected, Shift+Del" some shift_del "c2* c4*" "c2* c4* c5 c6 ??????" "c5 c6 ??????"

# A drag after a removal moves the clicked colour alone, to the end.
focus_list
xdotool key ctrl+Delete
for c in 301010 302020 303030; do add_colour $c; done
click_item 0
xdotool key ctrl+a
popup Up
for c in 404040 405050 406060; do add_colour $c; done
xdotool mousemove $((WX + 330)) $((WY + LIST_Y0)) mousedown 1
settle
for dy in 10 25 40 55 75 $((LIST_EMPTY_Y - LIST_Y0 - 60)); do
    xdotool mousemove $((WX + 330)) $((WY + LIST_Y0 + dy))
    settle
done
xdotool mouseup 1
settle
expect_list "drag after Remove All" "405050 406060 404040*"
shot list_drag
n=$(gtk_complaints)
[ "$n" -eq 0 ] || fail "colour list: $n GTK complaints: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
quit_program

# --- decimals 0 to 9 against a reference ------------------------------------
# The copy texts of the decimal rows for colour $1 at $2 decimals, with the
# default units, computed from the colour's bytes.
reference() {
    awk -v hex="$1" -v d="$2" 'function byte(i) { return index("0123456789ABCDEF", substr(hex, i, 1)) * 16 - 16 + index("0123456789ABCDEF", substr(hex, i + 1, 1)) - 1 }
        function f(x,   s) { s = sprintf("%.*f", d, x); if (s ~ /^-[0.]*$/) s = substr(s, 2); return s }
        function lin(c) { c = c / 255; return (c > 0.04045 ? ((c + 0.055) / 1.055) ^ 2.4 : c / 12.92) * 100 }
        function max3(a, b, c) { return a > b ? (a > c ? a : c) : (b > c ? b : c) }
        function min3(a, b, c) { return a < b ? (a < c ? a : c) : (b < c ? b : c) }
        BEGIN {
            R = byte(1); G = byte(3); B = byte(5)
            printf "%s%% %s%% %s%%\n", f(R / 255 * 100), f(G / 255 * 100), f(B / 255 * 100)
            c = 1 - R / 255; m = 1 - G / 255; y = 1 - B / 255; k = min3(c, m, y)
            if (k == 1) printf "%s%% %s%% %s%% %s%%\n", f(0), f(0), f(0), f(100)
            else printf "%s%% %s%% %s%% %s%%\n", f((c - k) / (1 - k) * 100), f((m - k) / (1 - k) * 100), f((y - k) / (1 - k) * 100), f(k * 100)
            printf "%s%% %s%% %s%%\n", f(c * 100), f(m * 100), f(y * 100)
            r = R / 255; g = G / 255; b = B / 255; mx = max3(r, g, b); dl = mx - min3(r, g, b); h = 0; s = 0
            if (dl > 0) {
                s = dl / mx
                dr = ((mx - r) / 6 + dl / 2) / dl; dg = ((mx - g) / 6 + dl / 2) / dl; db = ((mx - b) / 6 + dl / 2) / dl
                if (r == mx) h = db - dg; else if (g == mx) h = 1 / 3 + dr - db; else h = 2 / 3 + dg - dr
                if (h < 0) h += 1; if (h > 1) h -= 1
            }
            printf "%s\302\260 %s%% %s%%\n", f(h * 360), f(s * 100), f(mx * 100)
            lr = lin(R); lg = lin(G); lb = lin(B)
            X = 0.4124 * lr + 0.3576 * lg + 0.1805 * lb
            Y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb
            Z = 0.0193 * lr + 0.1192 * lg + 0.9505 * lb
            sum = X + Y + Z
            printf "%s %s %s\n", f(sum > 0 ? X / sum : 0), f(sum > 0 ? Y / sum : 0), f(sum > 0 ? Z / sum : 0)
            if (X > 95.047) X = 95.047; if (Z > 108.883) Z = 108.883
            printf "%s%% %s%% %s%%\n", f(X), f(Y), f(Z)
        }'
}
REF_NAMES="RGB% CMYK CMY HSV xyz XYZ"

# $1 colour, $2 decimals, $3 which rows (indexes into the lists above).
check_rows() {
    local i row name want got
    find_rows
    for i in $3; do
        # The row of each reference line, in the order above.
        row=$(echo "$ROW_RGBP $ROW_CMYK $ROW_CMY $ROW_HSV $ROW_XYZK $ROW_XYZ" | cut -d' ' -f$i)
        name=$(echo $REF_NAMES | cut -d' ' -f$i)
        want=$(reference "$1" "$2" | sed -n "${i}p")
        got=$(copy_row "$row")
        [ "$got" = "$want" ] || fail "#$1 at $2 decimals: $name copied '$got', expected '$want'"
    done
}

# Start-up with three decimals: white's xyz is computed, not 0.310 0.330 0.360.
start_program "[general]
decimalplaces=3
[settings]
autosave=0"
place_window
check_rows FFFFFF 3 "1 5 6"
n=$(gtk_complaints)
[ "$n" -eq 0 ] || fail "start with three decimals: $n GTK complaints: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
quit_program

start_program "[settings]
autosave=0"
# The main window at the left: it widens with the decimals, and the settings
# window, which stays above it, must not cover its copy buttons.
xdotool windowmove "$WIN" 20 40
wait_for 60 window_at_rest "$WIN"
place_window
xdotool mousemove $((WX + HEX_X)) $((WY + ROW_HEX)) click --repeat 3 --delay 80 1
settle
xdotool type --delay 30 "#4080C0"
settle
# The settings window beside the main window; its first box is the decimals.
xdotool mousemove $((WX + 200)) $((WY + 120))
open_from_menu Right 1
if [ -z "$SETWIN" ]; then
    fail "the settings window did not open"
else
    xdotool windowmove "$SETWIN" 1040 40
    wait_for 60 window_at_rest "$SETWIN"
    client_area "$SETWIN" || die "the settings window has gone away"
    SX=$X; SY=$Y
    # The decimals box takes typing; it keeps the keyboard while the main
    # window is used, and has it again when its window is activated.
    xdotool mousemove $((SX + 66)) $((SY + 101)) click 1
    settle
    set_decimals() {
        xdotool windowactivate --sync "$SETWIN" 2>/dev/null
        settle
        xdotool key ctrl+a
        xdotool type "$1"
        settle
    }
    for d in 3 0 1 2 4 5 6 7 8 9; do
        set_decimals $d
        check_rows 4080C0 $d "1 2 3 4 5 6"
    done
    shot decimals_9
    for d in 8 7 6 5 4 3 2 1 0; do
        set_decimals $d
        check_rows 4080C0 $d "1 6"
    done
fi
n=$(gtk_complaints)
[ "$n" -eq 0 ] || fail "decimals: $n GTK complaints: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
quit_program

# --- a field left beyond its limit ------------------------------------------
start_program "[settings]
autosave=0"
place_window
swatch() { "$HELPER" pixels $((WX + SWATCH_X)) $((WY + SWATCH_Y)); }
# $1 name, $2 start colour, $3 field x, $4 its row, $5 typed, $6 swatch while
# typed, $7 swatch after leaving, $8 row copied after leaving, $9 its text.
leave_case() {
    xdotool mousemove $((WX + HEX_X)) $((WY + ROW_HEX)) click --repeat 3 --delay 80 1
    settle
    xdotool type --delay 30 "#$2"
    settle
    xdotool mousemove $((WX + $3)) $((WY + $4)) click --repeat 3 --delay 80 1
    settle
    xdotool key ctrl+a
    xdotool type --delay 60 "$5"
    settle
    local got
    got=$(swatch)
    [ "$got" = "$6" ] || fail "$1: while the field shows $5 the colour is $got, expected $6"
    xdotool key Tab
    settle
    got=$(swatch)
    [ "$got" = "$7" ] || fail "$1: after leaving the field the colour is $got, expected $7"
    got=$(copy_row $ROW_HEX)
    [ "$got" = "#$7" ] || fail "$1: after leaving HEX copied '$got', expected '#$7'"
    got=$(copy_row "$8")
    [ "$got" = "$9" ] || fail "$1: after leaving the row copied '$got', expected '$9'"
}
leave_case "red 300" 000000 $FIELD_RED_X $ROW_RGB 300 2C0000 FF0000 $ROW_RGB "255 0 0"
# Typed key by key, "12" is the last text in range.
leave_case "CMYK 120" FFFFFF $FIELD_CMYK_C_X $ROW_CMYK 120 E0FFFF 00FFFF $ROW_CMYK "100.00% 0.00% 0.00% 0.00%"
n=$(gtk_complaints)
[ "$n" -eq 0 ] || fail "fields: $n GTK complaints: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
quit_program

stop_wm
stop_display
finish "end-to-end colour list and fields"
