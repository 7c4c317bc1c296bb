#!/bin/bash
# The display lost at each step of the end: when the settings file's
# temporary file is made, when it is written, when it is put in place, when
# the main window is destroyed, and once the main loop has returned. Each
# after an ending signal (SIGTERM) and after the user's close, two ways:
# - the program stopped (SIGSTOP) at the step, the X server killed, and the
#   program let go on (SIGCONT): it meets the lost display at the first use
#   after the step;
# - the X server killed at the step while the program goes on: it meets the
#   lost display wherever it next writes to or reads from it.
# Every time the program ends with exit code 0, each of its files written
# exactly once, with the session's latest change. Without a window manager,
# or with openbox.
# Usage: display_lost_e2e.sh tintlet|example <program> <e2e_helper> <loop_stop library> [openbox]
set -u
KIND=$1
PROG=$2
HELPER=$3
LOOP_STOP=$4
WM=${5:-none}
. "$(dirname "$0")/e2e_lib.sh"
if [ "$WM" = openbox ]; then
    command -v openbox >/dev/null || { echo "openbox is missing (scripts/deps.sh installs it)"; exit 77; }
fi
SPID=""
WPID=""
trap 'kill "$SPID" "$WPID" 2>/dev/null; cleanup' EXIT

# Started as from a terminal, with every signal at its default (a job
# started in the background by a script has SIGINT ignored), and stopping
# itself once its main loop has returned.
printf '#!/bin/sh\nLD_PRELOAD="%s" exec env --default-signal=INT,HUP,TERM "%s" "$@"\n' \
    "$(readlink -f "$LOOP_STOP")" "$(readlink -f "$PROG")" >"$WORK/as-from-terminal"
chmod +x "$WORK/as-from-terminal"
PROG="$WORK/as-from-terminal"

if [ "$KIND" = example ]; then
    MAIN_TITLE='^FrameworkExample - Quorlen$'
    NAME=FrameworkExample START=start.fex FILES="start.fex recent.txt"
    SETTINGS=$'[settings]\nautosave=1'
else
    NAME=Tintlet START=start.tlx FILES="start.tlx colors.txt"
    SETTINGS=$'[settings]\nautosave=1\ncolorlist=1'
fi
CONF() { echo "$XDG_CONFIG_HOME/Quorlen/$NAME"; }

# Process state of the program: T once stopped.
program_state() {
    local f
    read -r f 2>/dev/null <"/proc/$PPID_PROG/stat" || { echo gone; return; }
    f=${f##*) }
    echo "${f%% *}"
}
program_stopped() { [ "$(program_state)" = T ]; }
program_stopped_or_ended() { program_stopped || program_ended; }
helper_said() { grep -qx "$2" "$1"; }

# Starts the program on a display of its own with saving at exit on, makes
# the session's changes (a size of the main window; the picker: a colour)
# and counts the writes in the settings folder from then on.
begin() {
    start_display
    [ "$WM" = openbox ] && start_wm
    export XDG_CONFIG_HOME="$WORK/config"
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$(CONF)"
    printf '%s\n' "$SETTINGS" >"$(CONF)/$START"
    RUNDIR=$WORK start_program_keep
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
    if [ "$KIND" = tintlet ]; then
        xdotool key ctrl+r
        settle
    fi
    NEW_WIDTH=$((WIDTH + 37))
    xdotool windowsize "$WIN" "$NEW_WIDTH" "$HEIGHT"
    resized() { window_geometry "$WIN" && [ "$WIDTH" -eq "$NEW_WIDTH" ]; }
    wait_for 60 resized
    settle
    : >"$WORK/writes.txt"
    "$HELPER" writes "$(CONF)" >>"$WORK/writes.txt" 2>"$WORK/writes.log" &
    WPID=$!
    wait_for 60 helper_said "$WORK/writes.txt" ready
}

# Arms step $1: the program (way "stopped") or the X server (way
# "running") gets its signal there. At the main loop's return the program
# stops itself.
arm() {
    local target=$XPID signal=9
    [ "$2" = stopped ] && target=$PPID_PROG signal=19
    : >"$WORK/at.txt"
    SPID=""
    case $1 in
    made | written | placed) "$HELPER" at "$signal" "$target" file "$(CONF)" "$1" "$START" >"$WORK/at.txt" 2>&1 & ;;
    destroyed) "$HELPER" at "$signal" "$target" window "$WIN" >"$WORK/at.txt" 2>&1 & ;;
    returned) return ;;
    esac
    SPID=$!
    wait_for 60 helper_said "$WORK/at.txt" ready
}

# Ends the program: SIGTERM, or the user's close (the picker: Escape; the
# example: its close box, as the window manager asks).
end_program() {
    if [ "$1" = signal ]; then
        kill -s TERM "$PPID_PROG"
    elif [ "$KIND" = tintlet ]; then
        xdotool windowfocus "$WIN" 2>/dev/null
        settle
        xdotool key Escape
    else
        "$HELPER" close "$WIN"
    fi
}

# The X server killed (if the step has not), and the program let go on
# wherever it stopped.
take_display() {
    kill -KILL "$CPID" "$XPID" 2>/dev/null
    wait "$XPID" 2>/dev/null
    wait "$CPID" 2>/dev/null
    XPID="" CPID=""
    if [ -n "$WMPID" ]; then
        kill "$WMPID" 2>/dev/null
        wait "$WMPID" 2>/dev/null
        WMPID=""
    fi
    local end=$((SECONDS + 60 * TIME_FACTOR))
    until program_ended || [ "$SECONDS" -ge "$end" ]; do
        program_stopped && kill -s CONT "$PPID_PROG"
        pause 0.05
    done
}

# The main window's width in the settings file.
saved_width() { awk -F= '/^\[/ { here = ($0 == "[windowsize]") } here && $1 == "width" { print $2 }' "$(CONF)/$START"; }
colours_stored() { grep -c '^#[0-9A-F]\{6\}$' "$(CONF)/colors.txt" 2>/dev/null; }

# Exit code, writes and contents after the end ($1 names the case).
check_end() {
    local n f
    wait_program_end "$1"
    [ "$CODE" -eq 0 ] || fail "$1: exit code $CODE: $(tail -3 "$WORK/prog.log")"
    check_written_once "$1"
    f=$(saved_width)
    [ "$f" = "$NEW_WIDTH" ] || fail "$1: the width saved is ${f:-none}, not the last one ($NEW_WIDTH)"
    if [ "$KIND" = tintlet ]; then
        n=$(colours_stored)
        [ "${n:-0}" -eq 3 ] || fail "$1: colors.txt holds ${n:-no} colours, expected white, black and the new one"
    fi
    [ "$(gtk_complaints)" -eq 0 ] || fail "$1: GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"
}

step_come() { helper_said "$WORK/at.txt" sent; }
for how in signal close; do
    for way in stopped running; do
        for step in made written placed destroyed returned; do
            [ "$way/$step" = running/returned ] && continue
            case="$KIND, $how, display lost when $step, $way"
            begin
            arm "$step" "$way"
            end_program "$how"
            if [ "$way" = stopped ]; then
                wait_until 60 program_stopped_or_ended || fail "$case: the program neither stopped nor ended"
                program_ended && fail "$case: the program ended before the step"
            fi
            [ -n "$SPID" ] && { wait_until 60 step_come || fail "$case: the step never came: $(cat "$WORK/at.txt")"; }
            take_display
            check_end "$case"
            echo "$case: exit code $CODE"
            [ -n "$SPID" ] && kill "$SPID" 2>/dev/null
            wait "$SPID" 2>/dev/null
            SPID=""
        done
    done
done

finish "a display lost at any step of the end ends the program with exit code 0 and its saves made once"
