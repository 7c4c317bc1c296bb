#!/bin/bash
# The program ended other than through its window: SIGTERM, SIGHUP and
# SIGINT (a session that ends, a shutdown, a closed terminal, Ctrl+C) close
# it as the window's close box does, with its saves; with no one to answer,
# what could not be saved goes to standard error. When the X server goes
# away, the saves that need no display still run, and the program ends
# with exit code 0.
# Usage: program_end_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"

# A job started in the background by a script has SIGINT ignored, and a
# program keeps a signal ignored that it was started with (nohup): started
# as from a terminal, with every signal at its default.
printf '#!/bin/sh\nexec env --default-signal=INT,HUP,TERM "%s" "$@"\n' "$(readlink -f "$PROG")" >"$WORK/as-from-terminal"
chmod +x "$WORK/as-from-terminal"
PROG="$WORK/as-from-terminal"

SETTINGS=$'[settings]\nautosave=1\ncolorlist=1'

# A colour of this session (white and black are there from the start).
add_colour() {
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
    xdotool key ctrl+r
    settle
}

colours_stored() { grep -c '^#[0-9A-F]\{6\}$' "$(CONF)/colors.txt" 2>/dev/null; }


start_display

for signal in TERM HUP INT; do
    start_program "$SETTINGS"
    add_colour
    rm -f "$(CONF)/start.tlx"
    kill -s "$signal" "$PPID_PROG"
    wait_program_end "SIG$signal"
    [ "$CODE" -eq 0 ] || fail "SIG$signal: exit code $CODE"
    n=$(colours_stored)
    [ "${n:-0}" -eq 3 ] || fail "SIG$signal: colors.txt holds ${n:-no} colours, expected white, black and the new one"
    [ -f "$(CONF)/start.tlx" ] || fail "SIG$signal: the settings were not saved"
done

# The saves fail: no question (no one is there), the files go to standard
# error in the program's language, and the program ends.
start_program "$SETTINGS"
quit_program
echo "lang=de" >"$(CONF)/lang.cfg"
start_program_keep
add_colour
rm -f "$(CONF)/start.tlx" "$(CONF)/colors.txt"
mkdir -p "$(CONF)/start.tlx/x"
ln -s "$WORK/gone/colors.txt" "$(CONF)/colors.txt"
kill -s TERM "$PPID_PROG"
wait_program_end "SIGTERM, nothing saved"
[ "$CODE" -eq 0 ] || fail "SIGTERM, nothing saved: exit code $CODE"
grep -qF "Die Einstellungen und die Farbliste konnten nicht gespeichert werden:" "$WORK/prog.log" ||
    fail "SIGTERM, nothing saved: not said on standard error: $(tail -5 "$WORK/prog.log")"
for file in "$(CONF)/start.tlx" "$(CONF)/colors.txt"; do
    grep -qxF "$file" "$WORK/prog.log" || fail "SIGTERM, nothing saved: $file not named on standard error"
done
[ "$(gtk_complaints)" -eq 0 ] || fail "GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"
rm -rf "$(CONF)/start.tlx" "$(CONF)/colors.txt"

# The X server killed under the running program.
start_program "$SETTINGS"
add_colour
rm -f "$(CONF)/start.tlx"
kill -KILL "$XPID"
wait "$XPID" 2>/dev/null
XPID=""
wait_program_end "display gone"
[ "$CODE" -eq 0 ] || fail "display gone: exit code $CODE"
n=$(colours_stored)
[ "${n:-0}" -eq 3 ] || fail "display gone: colors.txt holds ${n:-no} colours, expected white, black and the new one"
[ -f "$(CONF)/start.tlx" ] || fail "display gone: the settings were not saved"
grep -q "^colorlist=1" "$(CONF)/start.tlx" 2>/dev/null || fail "display gone: the saved settings lack the list's setting"
kill "$CPID" 2>/dev/null; wait "$CPID" 2>/dev/null; CPID=""

finish "signals and the display's end close the program with its saves"
