#!/bin/bash
# A program on the framework with an ending handler of its own beside the
# framework's (tests/example/own_end_main.cpp): on SIGTERM both run, and the
# program ends though nothing from the display wakes it (no input, no window
# manager), with exit code 0, its own handler's file written and the
# framework's exit save done.
# Usage: own_end_e2e.sh <example_own_end> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"
MAIN_TITLE='^FrameworkExample - Quorlen$'
CONF() { echo "$XDG_CONFIG_HOME/Quorlen/FrameworkExample"; }

start_display
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$(CONF)"
printf '[settings]\nautosave=1\n' >"$(CONF)/start.fex"
RUNDIR=$WORK start_program_keep
# Written anew by the save at the end.
rm -f "$(CONF)/start.fex"
settle
kill -s TERM "$PPID_PROG"
if ! wait_until 60 program_ended; then
    fail "the program still runs after SIGTERM, its windows: $(program_windows | wc -l)"
    kill -s KILL "$PPID_PROG"
fi
wait "$PPID_PROG" 2>/dev/null
CODE=$?
PPID_PROG=""
[ "$CODE" -eq 0 ] || fail "exit code $CODE: $(tail -3 "$WORK/prog.log")"
[ -f "$WORK/own-end" ] || fail "the program's own handler did not run"
grep -qx "autosave=1" "$(CONF)/start.fex" 2>/dev/null || fail "the exit save did not write start.fex"
[ "$(gtk_complaints)" -eq 0 ] || fail "GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"
finish "own ending handler"
