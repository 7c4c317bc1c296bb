#!/bin/bash
# The program in a user's hands, under Xvfb and driven by xdotool: typing a
# decimal comma, Reset Settings, a settings file named on the command line,
# a colour list at its limit, a stored list that did not load whole, ticking
# "Save Color List" over a stored list, the settings window's pages in
# English and Arabic without GTK complaints, and pictures of the windows at
# 0, 2 and 4 decimals (saved to $TINTLET_SHOTS when set, else to the test's
# temporary folder).
# Usage: use_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"

start_display

# --- a typed comma separates the decimals -----------------------------------
start_program "[settings]
autosave=0"
click_at $FIELD_RGBP_R_X $ROW_RGBP
xdotool key ctrl+a
xdotool type --delay 60 "50,5"
settle
got=$(copy_row $ROW_RGB)
[ "$got" = "129 255 255" ] || fail "typing 50,5: RGB copied '$got', expected '129 255 255'"
got=$(copy_row $ROW_RGBP)
# Leaving the field shows the value in the field's own format.
[ "$got" = "50.50% 100.00% 100.00%" ] || fail "typing 50,5: RGB % copied '$got'"
quit_program

# --- Reset Settings brings the window into step at once ---------------------
start_program "[general]
decimalplaces=4
[settings]
autosave=0"
got=$(copy_row $ROW_RGBP)
[ "$got" = "100.0000% 100.0000% 100.0000%" ] || fail "before reset: RGB % copied '$got'"
click_at $MENU_SETTINGS_X $MENU_Y
wait_until 60 others_shown || fail "the Settings menu did not open"
click_at 112 $RESET_Y
got=$(copy_row $ROW_RGBP)
[ "$got" = "100.00% 100.00% 100.00%" ] || fail "after reset: RGB % copied '$got', expected two decimals"
quit_program

# --- the settings file named on the command line is the one loaded ----------
RUNDIR="$WORK/d"
mkdir -p "$RUNDIR"
printf '[general]\ndecimalplaces=3\n[settings]\nautosave=0\n' >"$RUNDIR/work.tlx"
start_program "[settings]
autosave=0" work.tlx
printf '[general]\ndecimalplaces=0\n' >"$(CONF)/work.tlx"
quit_program
start_program_keep work.tlx
got=$(copy_row $ROW_RGBP)
[ "$got" = "100.000% 100.000% 100.000%" ] ||
    fail "command-line settings: RGB % copied '$got', expected the current folder's work.tlx (3 decimals)"
quit_program
unset RUNDIR

# The stored lists kept aside beside the stored one.
kept_lists() { find "$(CONF)" -maxdepth 1 -name 'colors-kept-*.txt' | sort; }

# $1 the case, $2 the file the stored list was, $3 the lines colors.txt must
# hold now: exactly one kept file with $2's bytes, and the list written.
check_kept() {
    local kept
    kept=$(kept_lists)
    if [ "$(echo "$kept" | grep -c .)" -ne 1 ]; then
        fail "$1: expected one kept list, found '$kept'"
    else
        cmp -s "$kept" "$2" || fail "$1: the kept list differs from the stored one"
    fi
    printf '%s\n' "$3" | cmp -s - "$(CONF)/colors.txt" || fail "$1: colors.txt holds '$(head -c 200 "$(CONF)/colors.txt")'"
}

# --- a colour list at its limit ---------------------------------------------
# 100,000 colours fill the list; a random colour is refused and said so; the
# stored list comes back unchanged.
export XDG_CONFIG_HOME="$WORK/config"
rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
printf '[settings]\nautosave=1\ncolorlist=1\n' >"$(CONF)/start.tlx"
seq 0 99999 | awk '{ printf "#%06X\n", $1 * 167 }' >"$(CONF)/colors.txt"
before=$(md5sum <"$(CONF)/colors.txt")
start_program_keep
xdotool key ctrl+r
wait_until 60 others_shown || fail "full list: adding a colour said nothing"
shot list_full "$(others | tail -1)"
xdotool key Return
wait_until 60 only_main_shown || fail "full list: the message did not close on Return"
quit_program
[ "$(md5sum <"$(CONF)/colors.txt")" = "$before" ] || fail "full list: the stored list changed"
[ -z "$(kept_lists)" ] || fail "full list: a list that loaded whole was kept aside: $(kept_lists)"
# One colour more than fits: the start says so, the exit keeps the file
# aside as it was and writes the colours the list holds.
echo "#ABCDEF" >>"$(CONF)/colors.txt"
cp "$(CONF)/colors.txt" "$WORK/over.txt"
start_program_keep
wait_until 60 others_shown || fail "too long a list: the start said nothing"
xdotool key Return
wait_until 60 only_main_shown || fail "too long a list: the message did not close on Return"
quit_program
check_kept "too long a list" "$WORK/over.txt" "$(head -n 100000 "$WORK/over.txt")"

# --- a stored list with a line that is no colour ------------------------------
# The start says so; a colour added afterwards is saved at exit, and the
# stored file is kept aside byte for byte.
rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
printf '[settings]\nautosave=1\ncolorlist=1\n' >"$(CONF)/start.tlx"
printf '#102030\r\nnot a colour\r\n#405060\r\n' >"$WORK/bad.txt"
cp "$WORK/bad.txt" "$(CONF)/colors.txt"
start_program_keep
wait_until 60 others_shown || fail "bad line: the start said nothing"
xdotool key Return
wait_until 60 only_main_shown || fail "bad line: the message did not close"
xdotool windowfocus "$WIN" 2>/dev/null
settle
xdotool key ctrl+r
added=$(copy_row $ROW_HEX)
[[ "$added" =~ ^#[0-9A-F]{6}$ ]] || fail "bad line: the new colour copied as '$added'"
quit_program
check_kept "bad line" "$WORK/bad.txt" "$(printf '#102030\n#405060\n%s' "$added")"

# --- ticking "Save Color List" with a stored list this run has not read ------
# Its 1,000 colours join the list; the exit writes them after this run's.
rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
printf '[settings]\nautosave=1\n' >"$(CONF)/start.tlx"
seq 1 1000 | awk '{ printf "#%06X\n", $1 * 4099 }' >"$WORK/thousand.txt"
cp "$WORK/thousand.txt" "$(CONF)/colors.txt"
start_program_keep
xdotool windowfocus "$WIN" 2>/dev/null
settle
xdotool key ctrl+r
added=$(copy_row $ROW_HEX)
[[ "$added" =~ ^#[0-9A-F]{6}$ ]] || fail "switching on: the new colour copied as '$added'"
# The Settings menu's fourth item opens the save page; from its first check
# box, nine steps reach "Save Color List".
open_from_menu Right 4
if [ -z "$SETWIN" ]; then
    fail "switching on: the settings window did not open"
else
    xdotool windowfocus "$SETWIN" 2>/dev/null
    settle
    xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab space
    settle
fi
# Closing the program with the settings window open.
quit_program
grep -qx "colorlist=1" "$(CONF)/start.tlx" || fail "switching on: Save Color List was not ticked"
{ printf '#FFFFFF\n#000000\n%s\n' "$added"; cat "$WORK/thousand.txt"; } | cmp -s - "$(CONF)/colors.txt" ||
    fail "switching on: colors.txt holds $(wc -l <"$(CONF)/colors.txt") lines, starting '$(head -c 60 "$(CONF)/colors.txt" | tr '\n' ' ')'"
[ -z "$(kept_lists)" ] || fail "switching on: the stored list was kept aside rather than read: $(kept_lists)"

# --- settings pages in English and Arabic; pictures at 0, 2 and 4 decimals --
# The menus' places move with the language's words and direction, so the
# settings window is opened by keyboard: F10 opens the first menu (File), the
# arrow towards the next menu reaches Settings (right in English, left in
# mirrored Arabic), its first item opens the window. Ctrl+Page Down then goes
# through the pages; every page must show a tab strip of its own.
open_settings() {
    xdotool mousemove $((WX + 200)) $((WY + 120))
    open_from_menu "$1" 1
}

for lang in en ar; do
    case $lang in
        en) next_menu=Right; title="Settings" ;;
        ar) next_menu=Left; title="الإعدادات" ;;
    esac
    for decimals in 0 2 4; do
        start_program "[general]
decimalplaces=$decimals
[settings]
autosave=0"
        echo "lang=$lang" >"$(CONF)/lang.cfg"
        quit_program
        start_program_keep
        shot "main_${lang}_$decimals"
        open_settings $next_menu
        [ -z "$SETWIN" ] && { fail "$lang, $decimals decimals: settings window did not open"; quit_program; continue; }
        got=$(xdotool getwindowname "$SETWIN")
        [ "$got" = "$title" ] || fail "$lang: settings window titled '$got', expected '$title'"
        window_geometry "$SETWIN" || { fail "$lang, $decimals decimals: settings window went away"; quit_program; continue; }
        SX=$X; SY=$Y; SW=$WIDTH
        xdotool mousemove $((SX + SW / 2)) $((SY + HEIGHT - 8))
        xdotool windowfocus "$SETWIN" 2>/dev/null
        settle
        strips=""
        for page in 1 2 3 4; do
            shot "settings_${lang}_${decimals}_$page" "$SETWIN"
            "$HELPER" shot "$WORK/strip.png" "$SX" "$SY" "$SW" 40
            strips="$strips $(md5sum <"$WORK/strip.png" | cut -c1-32)"
            xdotool key ctrl+Next
            settle
        done
        [ "$(echo $strips | tr ' ' '\n' | sort -u | wc -l)" -eq 4 ] ||
            fail "$lang, $decimals decimals: Ctrl+Page Down did not show four different pages"
        n=$(gtk_complaints)
        [ "$n" -eq 0 ] || fail "$lang, $decimals decimals: $n GTK complaints: $(grep -m1 -E 'Gtk-|GLib-' "$WORK/prog.log")"
        quit_program
    done
done

stop_display
finish "end-to-end use"
