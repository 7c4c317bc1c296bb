#!/bin/bash
# An ending signal with any window of the program open: every modal window,
# box and chooser is ended as if cancelled, the exit saves run once without
# a question, and the program ends with exit code 0, its stored files whole.
# One signal per run: SIGTERM, SIGHUP, SIGINT, or a logout (SIGTERM, then
# SIGKILL 3 seconds later, as a session manager does).
# Usage: end_sweep_e2e.sh tintlet|example <program> <e2e_helper> TERM|HUP|INT|LOGOUT
set -u
KIND=$1
PROG=$2
HELPER=$3
SIGNAL=$4
. "$(dirname "$0")/e2e_lib.sh"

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

# Runs the keys $@ in the main window and waits for a new window.
open_by_keys() {
    local before
    focus_main
    before=$(others | tr '\n' ' ')
    xdotool key "$@"
    wait_until 60 opened_since "$before" && window_at_rest "$OPENED"
}

# Keys $@ in window $1, then waits for a window opened by them.
open_from() {
    local win=$1 before
    shift
    xdotool windowfocus "$win" 2>/dev/null
    settle
    before=$(others | tr '\n' ' ')
    xdotool key "$@"
    wait_until 60 opened_since "$before" && window_at_rest "$OPENED"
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
    wait_until 60 opened_since "$before" && window_at_rest "$OPENED"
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
    wait_until 60 opened_since "$before" && window_at_rest "$OPENED"
}

# The example program: its buttons (the settings button holds the focus
# at the start, the folder button is next), and its list's menu, whose last
# items are the filter and the columns.
open_folder_chooser() { open_by_keys Tab space; }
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
    wait_until 60 opened_since "$before" && window_at_rest "$OPENED"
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
    open_folder_chooser || return 1
    chooser=$OPENED
    xdotool windowfocus "$chooser" 2>/dev/null
    settle
    xdotool key ctrl+a
    xdotool type --delay 5 "$WORK/big"
    settle
    window_geometry "$chooser" || return 1
    before="$(others | tr '\n' ' ') $chooser"
    xdotool mousemove $((X + DIR_OK_X)) $((Y + HEIGHT - DIR_OK_FROM_BOTTOM)) click 1
    wait_until 60 opened_since "$before" || return 1
    PROGRESS=$OPENED
    # The case is void when the adding ended before the signal.
    xwininfo -id "$PROGRESS" 2>/dev/null | grep -q IsViewable ||
        { echo "the adding ended before the signal: make the folder bigger" >&2; return 1; }
}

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
    if [ "$SIGNAL" = LOGOUT ]; then
        kill -s TERM "$PPID_PROG"
        # A session manager waits this long before it kills.
        wait_until $((3)) program_ended 2>/dev/null || kill -s KILL "$PPID_PROG" 2>/dev/null
    else
        kill -s "$SIGNAL" "$PPID_PROG"
        wait_until 60 program_ended || { fail "$1: the program did not end"; kill -s KILL "$PPID_PROG"; }
    fi
    wait "$PPID_PROG" 2>/dev/null
    CODE=$?
    PPID_PROG=""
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
    if grep -q "Saving Failed" "$WORK/prog.log" && [ "$1" != "the exit question" ]; then
        fail "$name: a save failed: $(grep "Saving Failed" "$WORK/prog.log" | head -2)"
    fi
    [ "$(gtk_complaints)" -eq 0 ] || fail "$name: GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"
    [ "$FAILS" -eq "$before" ] && PASSED=$((PASSED + 1))
    settle
}

start_display

if [ "$KIND" = tintlet ]; then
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
else
    run_case "no window open" open_none any
    run_case "the settings window" open_example_settings any
    run_case "the folder chooser" open_folder_chooser any
    run_case "the columns dialog" open_columns_dialog any
    run_case "the filter dialog" open_filter_dialog any
    run_case "the progress window" open_progress_window any
fi

# The X server killed under the running program: the saves that need no
# display still run (once, with the first signal's run).
if [ "$SIGNAL" = TERM ]; then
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
