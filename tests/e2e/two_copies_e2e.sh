#!/bin/bash
# Two copies of the program with the same stored colour list, each holding a
# colour of its own, asked to close in one go as a logout does: both lists
# survive, one as the stored list and the other kept aside beside it, and the
# copy that kept a file says so.
# Usage: two_copies_e2e.sh <tintlet> <e2e_helper> [rounds]
set -u
PROG=$1
HELPER=$2
ROUNDS=${3:-20}
. "$(dirname "$0")/e2e_lib.sh"

start_display
export XDG_CONFIG_HOME="$WORK/config"

# Shown windows of process $1 other than its main window $2.
messages_of() { xdotool search --all --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$2"; }

# The colours of the stored list and of every kept file, one each, sorted.
all_colours() { cat "$(CONF)"/colors.txt "$(CONF)"/colors-kept-*.txt 2>/dev/null | sort -u; }

for round in $(seq "$ROUNDS"); do
    rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
    printf '[settings]\nautosave=1\ncolorlist=1\n' >"$(CONF)/start.tlx"
    echo "#102030" >"$(CONF)/colors.txt"
    # Both copies start together; each takes a random colour once shown.
    : >"$WORK/prog.log"
    pids=(); wins=()
    for copy in 1 2; do
        (cd "$WORK" && exec "$PROG") >>"$WORK/prog.log" 2>&1 &
        pids+=("$!")
    done
    for i in 0 1; do
        PPID_PROG=${pids[$i]}
        wait_until 120 main_shown || die "round $round: copy $((i + 1)) did not show its main window"
        wait_until 60 splash_gone || die "round $round: copy $((i + 1)) kept its splash screen"
        wins+=("$WIN")
    done
    for i in 0 1; do
        PPID_PROG=${pids[$i]}
        xdotool windowfocus "${wins[$i]}" 2>/dev/null
        settle
        xdotool key ctrl+r
        settle
    done
    "$HELPER" close "${wins[@]}"
    # A copy that keeps a file says so before it ends; the message closes on Return.
    said=0
    end=$((SECONDS + 60 * TIME_FACTOR))
    while kill -0 "${pids[0]}" 2>/dev/null || kill -0 "${pids[1]}" 2>/dev/null; do
        [ "$SECONDS" -ge "$end" ] && { fail "round $round: the copies did not end"; kill "${pids[@]}" 2>/dev/null; break; }
        for i in 0 1; do
            m=$(messages_of "${pids[$i]}" "${wins[$i]}" | tail -1)
            if [ -n "$m" ]; then
                said=$((said + 1))
                xdotool windowfocus "$m" 2>/dev/null
                xdotool key Return
                gone() { [ -z "$(messages_of "$1" "$2")" ] || ! kill -0 "$1" 2>/dev/null; }
                wait_until 30 gone "${pids[$i]}" "${wins[$i]}" || fail "round $round: the message did not close"
            fi
        done
        pause 0.05
    done
    wait "${pids[@]}" 2>/dev/null
    PPID_PROG=""
    kept=$(find "$(CONF)" -maxdepth 1 -name 'colors-kept-*.txt' | wc -l)
    n=$(all_colours | wc -l)
    # The stored colour and one of each copy (two random colours that are
    # the same are one in sixteen million).
    [ "$n" -eq 3 ] || fail "round $round: $n colours survive, expected 3: $(all_colours | tr '\n' ' '); kept files: $kept"
    [ "$kept" -le 1 ] || fail "round $round: $kept kept files, expected at most one"
    [ "$said" -eq "$kept" ] || fail "round $round: $kept kept files, but $said messages"
done

stop_display
finish "two copies closing together, $ROUNDS rounds"
