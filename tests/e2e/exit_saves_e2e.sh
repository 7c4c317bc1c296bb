#!/bin/bash
# The exit saves run once per end, however the end is asked for: each file
# of the settings folder is written exactly once (the writes are counted as
# they land there), and the program ends with exit code 0, GTK silent.
# - A close and an ending signal at once: a signal while the close's save
#   runs (a logout while the window closes on a slow disk), or a close asked
#   for while the ending runs. The program is held (SIGSTOP) while both are
#   sent, so both wait for it; which it takes first is the main loop's
#   choice, and each order must save once.
# - Two ending signals at once.
# Both without a window manager and with openbox.
# - A program with an ending handler of its own beside the framework's,
#   which closes the main window itself (example_own_end).
# - A program's first end on an empty configuration folder: its own file
#   beside the settings is saved with them, and no failure is said.
# Usage: exit_saves_e2e.sh <tintlet> <tintlet_example> <example_own_end> <e2e_helper>
set -u
TINTLET=$1
EXAMPLE=$2
OWN_END=$3
HELPER=$4
PROG=$TINTLET
. "$(dirname "$0")/e2e_lib.sh"
WPID=""
trap 'kill "$WPID" 2>/dev/null; cleanup' EXIT

# Started as from a terminal, with every signal at its default (a job
# started in the background by a script has SIGINT ignored).
as_from_terminal() {
    printf '#!/bin/sh\nexec env --default-signal=INT,HUP,TERM "%s" "$@"\n' "$(readlink -f "$1")" >"$WORK/$2"
    chmod +x "$WORK/$2"
    echo "$WORK/$2"
}

# The program under test: its settings folder, start settings and the
# files its exit saves write there.
use() {
    case $1 in
    tintlet)
        PROG=$(as_from_terminal "$TINTLET" tintlet)
        MAIN_TITLE='^Tintlet - Quorlen$'
        NAME=Tintlet START=start.tlx FILES="start.tlx colors.txt"
        SETTINGS=$'[settings]\nautosave=1\ncolorlist=1' ;;
    example | own_end)
        if [ "$1" = example ]; then PROG=$(as_from_terminal "$EXAMPLE" example); else
            PROG=$(as_from_terminal "$OWN_END" own_end); fi
        MAIN_TITLE='^FrameworkExample - Quorlen$'
        NAME=FrameworkExample START=start.fex FILES="start.fex recent.txt"
        SETTINGS=$'[settings]\nautosave=1' ;;
    esac
    KIND=$1
}
CONF() { echo "$XDG_CONFIG_HOME/Quorlen/$NAME"; }

# Starts the program with saving at exit on, gives it something to save
# (the picker: a colour of this session) and counts the writes from then on.
begin() {
    export XDG_CONFIG_HOME="$WORK/config"
    rm -rf "$XDG_CONFIG_HOME" "$WORK/own-end"
    mkdir -p "$(CONF)"
    printf '%s\n' "$SETTINGS" >"$(CONF)/$START"
    RUNDIR=$WORK start_program_keep
    if [ "$KIND" = tintlet ]; then
        xdotool windowfocus "$WIN" 2>/dev/null
        settle
        xdotool key ctrl+r
        settle
    fi
    : >"$WORK/writes.txt"
    "$HELPER" writes "$(CONF)" >>"$WORK/writes.txt" 2>"$WORK/writes.log" &
    WPID=$!
    watching() { [ "$(head -1 "$WORK/writes.txt")" = ready ]; }
    wait_until 60 watching || die "cannot watch the settings folder: $(tail -3 "$WORK/writes.log")"
}

# Waits for the end ($1 names the case) and checks it: exit code 0, each
# file written once, GTK silent.
check_end() {
    wait_program_end "$1"
    [ "$CODE" -eq 0 ] || fail "$1: exit code $CODE: $(tail -3 "$WORK/prog.log")"
    check_written_once "$1"
    [ "$(gtk_complaints)" -eq 0 ] || fail "$1: GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"
}

# Sends $@ (each "close" or a signal name) while the program is held.
all_at_once() {
    local what
    kill -s STOP "$PPID_PROG"
    for what in "$@"; do
        if [ "$what" = close ]; then "$HELPER" close "$WIN"; else kill -s "$what" "$PPID_PROG"; fi
    done
    kill -s CONT "$PPID_PROG"
}

start_display

# Without a window manager and with openbox.
for wm in none openbox; do
    [ "$wm" = openbox ] && start_wm
    for program in tintlet example; do
        use "$program"
        for signal in TERM HUP INT; do
            begin
            all_at_once close "$signal"
            check_end "$program, $wm, a close and SIG$signal at once"
        done
        begin
        all_at_once TERM HUP
        check_end "$program, $wm, SIGTERM and SIGHUP at once"
    done
done
stop_wm

use own_end
begin
kill -s TERM "$PPID_PROG"
check_end "a handler of the program's own"
[ -f "$WORK/own-end" ] || fail "the program's own handler did not run"

# The first end of all: nothing in the configuration folder, the settings
# named on the command line.
use example
export XDG_CONFIG_HOME="$WORK/first"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
printf '%s\n' "$SETTINGS" >"$WORK/first.fex"
RUNDIR=$WORK start_program_keep "$WORK/first.fex"
kill -s TERM "$PPID_PROG"
wait_until 60 program_ended || { fail "first end: the program did not end"; kill -KILL "$PPID_PROG"; }
wait "$PPID_PROG" 2>/dev/null
CODE=$?
PPID_PROG=""
[ "$CODE" -eq 0 ] || fail "first end: exit code $CODE"
for f in $FILES; do [ -f "$(CONF)/$f" ] || fail "first end: $f not saved"; done
grep -q "Saving Failed" "$WORK/prog.log" && fail "first end: a failure was said: $(grep -A2 'Saving Failed' "$WORK/prog.log")"

finish "every end saves once"
