#!/bin/bash
# An ending signal with any window of the program open: every modal window,
# box and chooser is ended as if cancelled, the exit saves run once without
# a question, and the program ends with exit code 0, its stored files whole.
# One signal per run: SIGTERM, SIGHUP, SIGINT, or a logout (SIGTERM, then
# SIGKILL 3 seconds later, as a session manager does). The menus and GTK's
# own dialogs inside a chooser run loops of GTK's: those cases also run
# under a window manager (openbox), alone.
# Usage: end_sweep_e2e.sh tintlet|example <program> <e2e_helper> TERM|HUP|INT|LOGOUT [openbox]
set -u
KIND=$1
PROG=$2
HELPER=$3
SIGNAL=$4
WM=${5:-none}
. "$(dirname "$0")/e2e_lib.sh"
if [ "$WM" = openbox ]; then
    command -v openbox >/dev/null || { echo "openbox is missing (scripts/deps.sh installs it)"; exit 77; }
fi
command -v xprop >/dev/null || die "xprop is not installed (scripts/deps.sh installs it)"

# Started as from a terminal, with every signal at its default (a job
# started in the background by a script has SIGINT ignored).
printf '#!/bin/sh\nexec env --default-signal=INT,HUP,TERM "%s" "$@"\n' "$(readlink -f "$PROG")" >"$WORK/as-from-terminal"
chmod +x "$WORK/as-from-terminal"
PROG="$WORK/as-from-terminal"

if [ "$KIND" = example ]; then
    MAIN_TITLE='^FrameworkExample - Quorlen$'
    CONF() { echo "$XDG_CONFIG_HOME/Quorlen/FrameworkExample"; }
    START_FILE=start.fex
    SETTINGS=$'[settings]\nautosave=1'
    start_program() {
        export XDG_CONFIG_HOME="$WORK/config"
        rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
        printf '%s\n' "$1" >"$(CONF)/$START_FILE"
        shift
        start_program_keep "$@"
    }
else
    START_FILE=start.tlx
    SETTINGS=$'[settings]\nautosave=1\ncolorlist=1'
fi

focus_main() {
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
}

# The window a step opened, other than those open before it, into OPENED;
# false while there is none.
opened_since() {
    local w
    OPENED=""
    for w in $(others); do
        [[ " $1 " == *" $w "* ]] && continue
        xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: no" && OPENED=$w
    done
    [ -n "$OPENED" ]
}

# Runs the keys $@ in the main window and waits for a new window at rest
# (on a busy machine it may still move for a while).
open_by_keys() {
    local before
    focus_main
    before=$(others | tr '\n' ' ')
    xdotool key "$@"
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED"
}

# Keys $@ in window $1, then waits for a window opened by them.
open_from() {
    local win=$1 before
    shift
    xdotool windowfocus "$win" 2>/dev/null
    settle
    before=$(others | tr '\n' ' ')
    xdotool key "$@"
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED"
}

# ---- How each window is opened (false when it did not open) ----
open_none() { :; }

# The picker.
open_load_chooser() { open_by_keys ctrl+o; }
open_save_chooser() { open_by_keys ctrl+s; }
open_overwrite_question() {
    : >"$WORK/exists.txt"
    open_by_keys ctrl+s || return 1
    local chooser=$OPENED
    xdotool windowfocus "$chooser" 2>/dev/null
    settle
    xdotool key ctrl+a
    xdotool type --delay 5 "$WORK/exists.txt"
    open_from "$chooser" Return
}
open_settings_window() { open_from_menu Right 1; [ -n "$SETWIN" ]; }
# The settings window on its save tab (into SETWIN), and a click on one of
# its buttons at its place in the English window at 96 dpi: "Save" of the
# start settings (which says it saved) or "Load File..." (GTK's chooser).
SAVE_START_X=55; SAVE_START_Y=151; LOAD_FILE_X=428; LOAD_FILE_Y=275
open_settings_button() {
    local before
    open_from_menu Right 4
    [ -n "$SETWIN" ] && window_geometry "$SETWIN" || return 1
    before=$(others | tr '\n' ' ')
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED"
}
open_settings_message() { open_settings_button "$SAVE_START_X" "$SAVE_START_Y"; }
open_settings_chooser() { open_settings_button "$LOAD_FILE_X" "$LOAD_FILE_Y"; }
open_info_window() { open_from_menu Left 1; [ -n "$SETWIN" ]; }
open_exit_question() {
    rm -f "$(CONF)/colors.txt"
    ln -s "$WORK/gone/colors.txt" "$(CONF)/colors.txt"
    open_by_keys Escape
}
open_start_box() { opened_since "" || wait_until 60 opened_since ""; }
# GTK's colour chooser, from the button beside "Tintlet".
COLOUR_BUTTON_X=203
open_colour_chooser() {
    local before
    focus_main
    before=$(others | tr '\n' ' ')
    click_at "$COLOUR_BUTTON_X" "$PICK_Y"
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED"
}

# The example program: its buttons (the settings button holds the focus
# at the start, the folder button is next), and its list's menu, whose last
# items are the filter and the columns.
open_folder_chooser() { open_by_keys Tab space; }
# The folder chooser opened with FOLDER typed into its path field; the
# chooser in OPENED.
type_into_folder_chooser() {
    open_folder_chooser || return 1
    xdotool windowfocus "$OPENED" 2>/dev/null
    settle
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    settle
}
open_example_settings() { open_by_keys space; }
open_list_menu_item() {
    local before
    focus_main
    before=$(others | tr '\n' ' ')
    xdotool key Tab Tab
    settle
    xdotool key shift+F10
    settle
    xdotool key "$@"
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED"
}
open_columns_dialog() { open_list_menu_item Up Return; }
open_filter_dialog() { open_list_menu_item Up Up Return; }

# A folder of 200,000 empty files in 200 folders: adding it keeps the
# progress window open for seconds, well past the signal.
make_big_folder() {
    [ -d "$WORK/big" ] && return 0
    mkdir -p "$WORK/big.part" &&
        (cd "$WORK/big.part" && seq 1 200 | xargs mkdir &&
            seq 1 200 | while read -r d; do seq -f "$d/%g" 1 1000; done | xargs touch) &&
        mv "$WORK/big.part" "$WORK/big"
}
# The folder chooser's OK button, at its place at 96 dpi.
DIR_OK_X=143; DIR_OK_FROM_BOTTOM=27
# The progress window of adding the big folder, into PROGRESS; waits for it
# mapped, not at rest: the program is busy while it is open.
open_progress_window() {
    local chooser before
    make_big_folder || return 1
    type_into_folder_chooser "$WORK/big" || return 1
    chooser=$OPENED
    window_geometry "$chooser" || return 1
    before="$(others | tr '\n' ' ') $chooser"
    xdotool mousemove $((X + DIR_OK_X)) $((Y + HEIGHT - DIR_OK_FROM_BOTTOM)) click 1
    wait_until 60 opened_since "$before" || return 1
    PROGRESS=$OPENED
    # The case is void when the adding ended before the signal.
    xwininfo -id "$PROGRESS" 2>/dev/null | grep -q IsViewable ||
        { echo "the adding ended before the signal: make the folder bigger" >&2; return 1; }
}

# ---- Menus: GTK runs a loop of its own while a popup menu is open ----
# A menu of the program shown (a menu bar's, a popup's, a text field's).
menu_shown() {
    local w
    for w in $(program_windows); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_[A-Z_]*MENU' && return 0
    done
    return 1
}
menu_open() { wait_until 60 menu_shown && settle && menu_shown; }
open_main_menu() { focus_main; xdotool key F10; menu_open; }
# A right-click at $1 $2 in the main window.
open_menu_at() { focus_main; xdotool mousemove $((WX + $1)) $((WY + $2)) click 3; menu_open; }
# The picker's colour list, below the rows, and a field of the RGB % row.
COLOUR_LIST_X=330; COLOUR_LIST_Y=200
open_colour_list_menu() { open_menu_at "$COLOUR_LIST_X" "$COLOUR_LIST_Y"; }
open_text_field_menu() { open_menu_at "$FIELD_RGBP_R_X" "$ROW_RGBP"; }
# The example's file list, and a place in it below its rows.
LIST_X=400; LIST_Y=300
open_list_menu() { focus_main; xdotool key Tab Tab; settle; xdotool key shift+F10; menu_open; }

# ---- GTK's own overwrite question inside a file chooser ----
# Names the existing file in chooser $1 and confirms: GTK asks itself.
gtk_overwrite_question() {
    local chooser=$1
    : >"$WORK/exists.txt"
    xdotool windowfocus "$chooser" 2>/dev/null
    settle
    xdotool key ctrl+a
    xdotool type --delay 5 "$WORK/exists.txt"
    open_from "$chooser" Return || { echo "no question over the chooser" >&2; return 1; }
    # GTK's question stands over the chooser.
    xprop -id "$OPENED" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "$(printf '0x%x' "$chooser")" ||
        { echo "the window opened does not stand over the chooser" >&2; return 1; }
}
# The screen place of window $1's inside into X Y (a window manager's frame
# puts it off the place xdotool tells).
client_origin() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    [ -n "$X" ] && [ -n "$Y" ]
}
# The settings window's "Save as File...", at its place at 96 dpi (the
# example's settings window opens on its save tab).
SAVE_AS_FILE_X=322; SAVE_AS_FILE_Y=275
open_settings_overwrite() {
    local settings before
    if [ "$KIND" = example ]; then
        open_example_settings || return 1
        settings=$OPENED
    else
        open_from_menu Right 4
        settings=$SETWIN
    fi
    [ -n "$settings" ] && wait_until 60 window_at_rest "$settings" && client_origin "$settings" ||
        { echo "the settings window did not open" >&2; return 1; }
    before=$(others | tr '\n' ' ')
    xdotool mousemove $((X + SAVE_AS_FILE_X)) $((Y + SAVE_AS_FILE_Y)) click 1
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED" ||
        { echo "no chooser from the settings window" >&2; return 1; }
    gtk_overwrite_question "$OPENED"
}
# The file list's export, from the bottom of its menu (columns, filter,
# properties, export) once a folder of one file is in the list.
open_export_overwrite() {
    local chooser info before
    mkdir -p "$WORK/one" && : >"$WORK/one/a.txt"
    type_into_folder_chooser "$WORK/one" || return 1
    chooser=$OPENED
    client_origin "$chooser" && info=$(xwininfo -id "$chooser" 2>/dev/null) || return 1
    xdotool mousemove $((X + DIR_OK_X)) $((Y + $(sed -n 's/.*Height: *//p' <<<"$info") - DIR_OK_FROM_BOTTOM)) click 1
    wait_until 60 only_main_shown || return 1
    # The keyboard may stay with the folder button: a right-click in the list.
    open_menu_at "$LIST_X" "$LIST_Y" || return 1
    before=$(others | tr '\n' ' ')
    xdotool key Up Up Up Up Return
    wait_until 60 opened_since "$before" && wait_until 60 window_at_rest "$OPENED" && gtk_overwrite_question "$OPENED"
}

# The folder creation of GTK's save chooser: a popover over the chooser's
# file list, opened by the button at the path bar's end.
NEW_FOLDER_FROM_RIGHT=25; NEW_FOLDER_Y=77; POPOVER_FROM_RIGHT=300; POPOVER_Y=200
open_folder_creation() {
    local chooser width
    open_save_chooser || return 1
    chooser=$OPENED
    client_origin "$chooser" || return 1
    width=$(xwininfo -id "$chooser" 2>/dev/null | sed -n 's/.*Width: *//p')
    xdotool mousemove $((X + width - NEW_FOLDER_FROM_RIGHT)) $((Y + NEW_FOLDER_Y)) click 1
    # The list's white gives way to the popover.
    popover_shown() { [ "$("$HELPER" pixels $((X + width - POPOVER_FROM_RIGHT)) $((Y + POPOVER_Y)))" != FFFFFF ]; }
    wait_until 60 popover_shown && settle
}

# ---- Writes of the files the ending saves ----
# Starts watching the settings folder; WRITES names each file written.
watch_writes() {
    : >"$WORK/writes.txt"
    "$HELPER" writes "$(CONF)" >>"$WORK/writes.txt" 2>"$WORK/writes.log" &
    WPID=$!
    watching_writes() { kill -0 "$WPID" 2>/dev/null && [ "$(head -1 "$WORK/writes.txt")" = ready ]; }
    wait_until 60 watching_writes || fail "cannot watch the writes: $(tail -3 "$WORK/writes.log")"
}
# How often file $1 was written since watch_writes.
writes_of() { grep -cxF "$1" "$WORK/writes.txt"; }
stop_watching_writes() { [ -n "$WPID" ] && kill "$WPID" 2>/dev/null; wait "$WPID" 2>/dev/null; WPID=""; }
WPID=""
trap 'stop_watching_writes; cleanup' EXIT

# The files a run must leave whole: the settings, and the picker's list with
# the colour the run added.
check_files() {
    local file
    file="$(CONF)/$START_FILE"
    [ -f "$file" ] || { fail "$1: $START_FILE was not saved"; return; }
    grep -qx "autosave=1" "$file" || fail "$1: $START_FILE lacks its settings: $(head -c 200 "$file" | tr '\n' ' ')"
    [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] || fail "$1: $START_FILE is cut short"
    if [ "$KIND" = tintlet ]; then
        grep -qx "colorlist=1" "$file" || fail "$1: $START_FILE lacks the list's setting"
        if [ "$2" = list ]; then
            local n
            n=$(grep -c '^#[0-9A-F]\{6\}$' "$(CONF)/colors.txt" 2>/dev/null)
            [ "${n:-0}" -eq 3 ] || fail "$1: colors.txt holds ${n:-no} colours, expected white, black and the new one"
        fi
    fi
}

# Sends the run's signal; the program's exit code into CODE.
end_program() {
    watch_writes
    if [ "$SIGNAL" = LOGOUT ]; then
        kill -s TERM "$PPID_PROG"
        # A session manager waits three seconds before it kills: counted
        # in milliseconds, as whole seconds would leave as little as two.
        local killed_at=$(($(date +%s%N) / 1000000 + 3000 * TIME_FACTOR))
        until program_ended; do
            if [ "$(($(date +%s%N) / 1000000))" -ge "$killed_at" ]; then
                kill -s KILL "$PPID_PROG" 2>/dev/null
                break
            fi
            pause 0.05
        done
    else
        kill -s "$SIGNAL" "$PPID_PROG"
        wait_until 60 program_ended || { fail "$1: the program did not end"; kill -s KILL "$PPID_PROG"; }
    fi
    wait "$PPID_PROG" 2>/dev/null
    CODE=$?
    PPID_PROG=""
    # The last writes have reached the watcher once it has read the folder.
    ls "$(CONF)" >/dev/null 2>&1
    settle
    stop_watching_writes
}

CASES=0
PASSED=0

# $1 the case, $2 its opener, $3 what the colour list holds at the end
# (list: the added colour; any: not checked), $4 the start's colour list.
run_case() {
    local before=$FAILS name="SIG$SIGNAL with $1"
    CASES=$((CASES + 1))
    if [ -n "${4:-}" ]; then
        # The start's colour list in place before the program reads it.
        export XDG_CONFIG_HOME="$WORK/config"
        rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
        printf '%s\n' "$SETTINGS" >"$(CONF)/$START_FILE"
        printf '%s' "$4" >"$(CONF)/colors.txt"
        start_program_keep
    else
        start_program "$SETTINGS"
    fi
    if [ "$KIND" = tintlet ] && [ -z "${4:-}" ]; then
        focus_main
        xdotool key ctrl+r
        settle
    fi
    # Written anew by the save at the end (the exit question's close saved
    # before it asked).
    rm -f "$(CONF)/$START_FILE"
    if ! "$2"; then
        fail "$name: the window did not open"
        kill -s KILL "$PPID_PROG"; wait "$PPID_PROG" 2>/dev/null; PPID_PROG=""
        return
    fi
    end_program "$name"
    [ "$CODE" -eq 0 ] || fail "$name: exit code $CODE: $(tail -3 "$WORK/prog.log")"
    check_files "$name" "$3"
    if [ "$SIGNAL" != LOGOUT ] && [ "$1" != "the exit question" ]; then
        local n
        n=$(writes_of "$START_FILE")
        [ "$n" -eq 1 ] || fail "$name: $START_FILE written $n times, expected once"
        if [ "$3" = list ]; then
            n=$(writes_of colors.txt)
            [ "$n" -eq 1 ] || fail "$name: colors.txt written $n times, expected once"
        fi
    fi
    if grep -q "Saving Failed" "$WORK/prog.log" && [ "$1" != "the exit question" ]; then
        fail "$name: a save failed: $(grep "Saving Failed" "$WORK/prog.log" | head -2)"
    fi
    [ "$(gtk_complaints)" -eq 0 ] || fail "$name: GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"
    [ "$FAILS" -eq "$before" ] && PASSED=$((PASSED + 1))
    settle
}

start_display
[ "$WM" = openbox ] && start_wm

if [ "$WM" = openbox ]; then
    # The loops of GTK's own, beside the window manager.
    if [ "$KIND" = tintlet ]; then
        run_case "the main menu" open_main_menu list
        run_case "the colour list's menu" open_colour_list_menu list
        run_case "a text field's menu" open_text_field_menu list
        run_case "GTK's overwrite question over the settings" open_settings_overwrite list
        run_case "the folder creation in the save chooser" open_folder_creation list
    else
        run_case "the main menu" open_main_menu any
        run_case "the file list's menu" open_list_menu any
        run_case "GTK's overwrite question over the settings" open_settings_overwrite any
        run_case "GTK's overwrite question of the list's export" open_export_overwrite any
    fi
elif [ "$KIND" = tintlet ]; then
    run_case "no window open" open_none list
    run_case "the file chooser (load)" open_load_chooser list
    run_case "the file chooser (save)" open_save_chooser list
    run_case "the overwrite question" open_overwrite_question list
    run_case "the settings window" open_settings_window list
    run_case "the info window" open_info_window list
    run_case "the colour chooser" open_colour_chooser list
    run_case "the settings' saved message" open_settings_message list
    run_case "the file chooser over the settings" open_settings_chooser list
    run_case "the exit question" open_exit_question any
    run_case "a box at the start" open_start_box any $'#FFFFFF\nnot a colour\n'
    run_case "the main menu" open_main_menu list
    run_case "the colour list's menu" open_colour_list_menu list
    run_case "a text field's menu" open_text_field_menu list
    run_case "GTK's overwrite question over the settings" open_settings_overwrite list
    run_case "the folder creation in the save chooser" open_folder_creation list
else
    run_case "no window open" open_none any
    run_case "the settings window" open_example_settings any
    run_case "the folder chooser" open_folder_chooser any
    run_case "the columns dialog" open_columns_dialog any
    run_case "the filter dialog" open_filter_dialog any
    run_case "the progress window" open_progress_window any
    run_case "the main menu" open_main_menu any
    run_case "the file list's menu" open_list_menu any
    run_case "GTK's overwrite question over the settings" open_settings_overwrite any
    run_case "GTK's overwrite question of the list's export" open_export_overwrite any
fi

# The X server killed under the running program: the saves that need no
# display still run (once, with the first signal's run).
if [ "$SIGNAL" = TERM ] && [ "$WM" = none ]; then
    CASES=$((CASES + 1))
    before=$FAILS
    start_program "$SETTINGS"
    if [ "$KIND" = tintlet ]; then
        focus_main
        xdotool key ctrl+r
        settle
    fi
    rm -f "$(CONF)/$START_FILE"
    kill -KILL "$XPID"
    wait "$XPID" 2>/dev/null
    XPID=""
    wait_until 60 program_ended || { fail "display gone: the program did not end"; kill -s KILL "$PPID_PROG"; }
    wait "$PPID_PROG" 2>/dev/null
    PPID_PROG=""
    check_files "display gone" list
    [ "$FAILS" -eq "$before" ] && PASSED=$((PASSED + 1))
fi

stop_display
echo "$KIND, SIG$SIGNAL: $PASSED of $CASES cases passed"
finish "an ending signal ends the program from every window, with its saves"
