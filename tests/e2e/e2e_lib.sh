# Shared steps of the end-to-end tests: an Xvfb display of its own, the
# program started with given settings, clicks at places of the main window.
# Sourced by the *_e2e.sh scripts; they set PROG and HELPER first.
WORK=$(mktemp -d)
XPID=""
PPID_PROG=""
HPID=""
FAILS=0

cleanup() {
    [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
    [ -n "$HPID" ] && kill "$HPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }

finish() {
    if [ "$FAILS" -ne 0 ]; then
        echo "$FAILS failure(s)"
        exit 1
    fi
    echo "all passed: $1"
}

start_display() {
    for n in $(seq 140 199); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
        Xvfb :$n -screen 0 1600x1000x24 -dpi 96 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        XPID=$!
        export DISPLAY=:$n
        for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
        kill "$XPID"; XPID=""
    done
    echo "cannot start Xvfb"; exit 1
}

stop_display() { kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; XPID=""; }

# Settings folder of the program under test.
CONF() { echo "$XDG_CONFIG_HOME/Quorlen/Tintlet"; }

# $1: contents of the start settings (empty: none); further arguments go to
# the program. The window's position lands in WX WY. Runs in $RUNDIR when set.
start_program() {
    export XDG_CONFIG_HOME="$WORK/config"
    rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$(CONF)"
    [ -n "$1" ] && printf '%s\n' "$1" >"$(CONF)/start.tlx"
    shift
    start_program_keep "$@"
}

# As start_program, but the settings folder stays as it is.
start_program_keep() {
    (cd "${RUNDIR:-$WORK}" && exec "$PROG" "$@") >"$WORK/prog.log" 2>&1 &
    PPID_PROG=$!
    WIN=""
    for _ in $(seq 100); do
        WIN=$(xdotool search --name '^Tintlet - Quorlen$' 2>/dev/null | head -1)
        [ -n "$WIN" ] && break
        sleep 0.1
    done
    [ -z "$WIN" ] && { echo "program window did not appear"; cat "$WORK/prog.log"; exit 1; }
    # The splash screen closes by itself; until then it may lie over the window.
    for _ in $(seq 60); do
        [ "$(xdotool search --onlyvisible --pid "$PPID_PROG" 2>/dev/null | wc -l)" -le 1 ] && break
        sleep 0.1
    done
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    WX=$X; WY=$Y
    # The copy buttons keep their distance to the right edge; the window is
    # wider than at first when the decimals need it.
    COPY_X=$((WIDTH - 28))
}

# Places in the main window at its first size, relative to its corner.
click_at() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; sleep 0.4; }
PICK_X=99; PICK_Y=271          # the pick button "Tintlet"
COPY_X=403                     # the copy buttons, one per row (see start_program_keep)
ROW_HEX=353; ROW_RGB=379; ROW_RGBP=406; ROW_CMYK=432
FIELD_RGBP_R_X=110             # the first field of the RGB % row
MENU_SETTINGS_X=69; MENU_Y=14; RESET_Y=151

copy_row() {
    click_at "$COPY_X" "$1"
    "$HELPER" clipboard
}

# A window of colour $1 (RRGGBB) right of the main window.
show_colour() {
    [ -n "$HPID" ] && kill "$HPID" 2>/dev/null
    "$HELPER" window "$1" 1150 300 200 200 >/dev/null 2>&1 &
    HPID=$!
    sleep 1
}

quit_program() {
    xdotool mousemove $((WX + 200)) $((WY + 120))
    # Another window of the program may hold the keyboard (no window manager).
    xdotool windowfocus "$WIN" 2>/dev/null
    sleep 0.2
    xdotool key Escape
    for _ in $(seq 50); do kill -0 "$PPID_PROG" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$PPID_PROG" 2>/dev/null; then fail "program did not end on Escape"; kill "$PPID_PROG"; fi
    wait "$PPID_PROG" 2>/dev/null
    PPID_PROG=""
    [ -n "$HPID" ] && kill "$HPID" 2>/dev/null
    HPID=""
}

# GTK's complaints in the program's output so far.
gtk_complaints() { grep -c -E "Gtk-CRITICAL|Gtk-WARNING|GLib-GObject-CRITICAL" "$WORK/prog.log"; }

# Saves the screen part of the main window (or of window $2) as $1.png in
# $TINTLET_SHOTS when set, else in the test's temporary folder.
shot() {
    local dir=${TINTLET_SHOTS:-$WORK/shots} X Y WIDTH HEIGHT SCREEN
    mkdir -p "$dir"
    eval "$(xdotool getwindowgeometry --shell "${2:-$WIN}")"
    "$HELPER" shot "$dir/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}
