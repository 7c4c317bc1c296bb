# Shared steps of the end-to-end tests: an Xvfb display of its own, the
# program started with given settings, clicks at places of the main window.
# Sourced by the *_e2e.sh scripts; they set PROG and HELPER first.
#
# Every step waits for what it needs (a window shown, gone or at rest, the
# program done with its events, the clipboard taken), never for a fixed time
# alone, so a busy machine makes a run slower, not red. The limits only stop a
# run that would hang; they are generous and grow with TINTLET_TIME_FACTOR
# (a whole number, default 1).
WORK=$(mktemp -d)
# A runtime folder of its own, as a desktop session has: copies started by
# runs beside this one are not this run's other copies.
mkdir -m 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run"
XPID=""
PPID_PROG=""
HPID=""
CPID=""
WMPID=""
WIN=""
FAILS=0
TIME_FACTOR=${TINTLET_TIME_FACTOR:-1}
MAIN_TITLE='^Tintlet - Quorlen$'

cleanup() {
    [ -n "$PPID_PROG" ] && kill "$PPID_PROG" 2>/dev/null
    [ -n "$HPID" ] && kill "$HPID" 2>/dev/null
    [ -n "$CPID" ] && kill "$CPID" 2>/dev/null
    [ -n "$WMPID" ] && kill "$WMPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }

# A step the test cannot go on without: says what and ends the test.
die() {
    echo "FAIL: $*"
    if [ -s "$WORK/prog.log" ]; then
        echo "--- the program's last output:"
        tail -20 "$WORK/prog.log"
    fi
    exit 1
}

# Without the display server or the input tool the test cannot run: it
# fails, saying what to install, rather than passing for having done nothing.
for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/deps.sh installs it)"
done

finish() {
    if [ "$FAILS" -ne 0 ]; then
        echo "$FAILS failure(s)"
        exit 1
    fi
    echo "all passed: $1"
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds; when SECONDS
# (times the factor) went by first, says what it waited for and is false.
wait_until() {
    local limit=$(($1 * TIME_FACTOR)) end
    end=$((SECONDS + limit))
    shift
    until "$@"; do
        if [ "$SECONDS" -ge "$end" ]; then
            echo "waited ${limit} s in vain for: $*" >&2
            return 1
        fi
        pause 0.1
    done
    return 0
}

# wait_for SECONDS COMMAND...: as wait_until, for a step the test cannot go
# on without: ends the test with what it waited for.
wait_for() { wait_until "$@" || die "gave up waiting for: ${*:2}"; }

# A pause without starting a process, which on a busy machine can take far
# longer than the pause: a read that times out on a pipe no one writes to.
exec {PAUSE_FD}<> <(:)
pause() { read -r -t "$1" -u "$PAUSE_FD" _; }

# State letter and CPU ticks of the program, the X server and the window
# manager, one pair each, into BUSY (without a subshell: see pause).
busy_sample() {
    local p f
    BUSY=""
    for p in $PPID_PROG $XPID $WMPID; do
        read -r f 2>/dev/null <"/proc/$p/stat" || continue
        f=${f##*) }  # past the command name, which may hold spaces
        # shellcheck disable=SC2086
        set -- $f
        BUSY="$BUSY$1 $((${12} + ${13})) "
    done
}

# Waits until the program, the X server and the window manager all sleep and
# have used no CPU time for a few looks in a row: every event so far has been
# handled and drawn. Gives up quietly after its limit; the check that follows
# tells what is wrong.
settle() {
    local end=$((SECONDS + 20 * TIME_FACTOR)) last="" quiet=0
    while [ "$SECONDS" -lt "$end" ]; do
        pause 0.05
        busy_sample
        if [[ "$BUSY" =~ ^(S\ [0-9]+\ )*$ ]] && [ "$BUSY" = "$last" ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 3 ] && return 0
        else
            quiet=0
        fi
        last=$BUSY
    done
}

# $1: the server's command line, which writes the display number to fd 3
# once it takes connections; the server picks a number no one else holds.
start_server() {
    rm -f "$WORK/display"
    "$@" 3>"$WORK/display" >"$WORK/xserver.log" 2>&1 &
    XPID=$!
    local end=$((SECONDS + 60 * TIME_FACTOR))
    until [ -s "$WORK/display" ] && xdpyinfo -display ":$(cat "$WORK/display")" >/dev/null 2>&1; do
        kill -0 "$XPID" 2>/dev/null && [ "$SECONDS" -lt "$end" ] || { XPID=""; return 1; }
        pause 0.1
    done
    export DISPLAY=":$(cat "$WORK/display")"
    # Every copy's text, a line each, from a helper that watches the
    # clipboard for as long as the display lives.
    # (Emptied here: the background job opens its files some time later.)
    : >"$WORK/clipboard.txt"
    "$HELPER" clipboard-watch >>"$WORK/clipboard.txt" 2>"$WORK/clipboard.log" &
    CPID=$!
    watching() { kill -0 "$CPID" 2>/dev/null && [ "$(head -1 "$WORK/clipboard.txt")" = ready ]; }
    wait_until 60 watching || die "cannot watch the clipboard: $(tail -3 "$WORK/clipboard.log")"
}

start_display() {
    start_server Xvfb -displayfd 3 -screen 0 1600x1000x24 -dpi 96 -nolisten tcp ||
        die "cannot start Xvfb: $(tail -3 "$WORK/xserver.log")"
}

stop_display() {
    kill "$CPID" 2>/dev/null; wait "$CPID" 2>/dev/null; CPID=""
    kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; XPID=""
}

# A window manager (openbox); $@ more options.
start_wm() {
    # A property left by an earlier one would pass for the new one's.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null
    openbox "$@" >"$WORK/openbox.log" 2>&1 &
    WMPID=$!
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    wait_until 60 wm_running || die "the window manager did not start: $(tail -3 "$WORK/openbox.log")"
    settle
}
stop_wm() { kill "$WMPID" 2>/dev/null; wait "$WMPID" 2>/dev/null; WMPID=""; settle; }

# Settings folder of the program under test.
CONF() { echo "$XDG_CONFIG_HOME/Quorlen/Tintlet"; }

# Place and size of window $1 on the screen into X Y WIDTH HEIGHT; false,
# with nothing set, when the window has gone away.
window_geometry() {
    local out
    out=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)
    [[ "$out" == *WIDTH=* ]] || return 1
    eval "$out"
}

# Shown windows of the program under test ($@: more search options). An
# earlier run's window may still be on the server for a moment: the process
# id tells them apart.
program_windows() { xdotool search --all --onlyvisible --pid "$PPID_PROG" "$@" 2>/dev/null; }

# The main window, into WIN; false while it is not shown. Ends the test when
# the program has ended.
main_shown() {
    kill -0 "$PPID_PROG" 2>/dev/null || die "the program ended before its main window showed"
    WIN=$(program_windows --name "$MAIN_TITLE" | head -1)
    [ -n "$WIN" ]
}

# The splash screen, the program's one window without a title, closes by
# itself; until then it may lie over the main window.
splash_gone() { [ -z "$(program_windows --name '^$')" ]; }

# The main window at rest: shown, and at the same place and size on both
# sides of a settled program (it may still move or widen after its first show).
main_at_rest() {
    local before
    main_shown && window_geometry "$WIN" || return 1
    before="$WIN $X $Y $WIDTH $HEIGHT"
    settle
    main_shown && window_geometry "$WIN" && [ "$WIN $X $Y $WIDTH $HEIGHT" = "$before" ]
}

# The main window's place and size (X Y WIDTH HEIGHT); a main window that
# went away is looked up again.
main_geometry() {
    window_geometry "$WIN" && return 0
    wait_until 30 main_shown && window_geometry "$WIN" || die "the main window has gone away"
}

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
    : >"$WORK/prog.log"
    (cd "${RUNDIR:-$WORK}" && exec "$PROG" "$@") >>"$WORK/prog.log" 2>&1 &
    PPID_PROG=$!
    WIN=""
    wait_until 120 main_shown || die "the program's main window did not show"
    wait_until 60 splash_gone || die "the splash screen did not close"
    wait_until 60 main_at_rest || die "the main window did not come to rest"
    WX=$X; WY=$Y
    # The copy buttons keep their distance to the right edge; the window is
    # wider than at first when the decimals need it.
    COPY_X=$((WIDTH - 28))
}

# Places in the main window at its first size, relative to its corner.
click_at() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1; settle; }
PICK_X=99; PICK_Y=271          # the pick button "Tintlet"
COPY_X=403                     # the copy buttons, one per row (see start_program_keep)
ROW_HEX=353; ROW_RGB=379; ROW_RGBP=406; ROW_CMYK=432
FIELD_RGBP_R_X=110             # the first field of the RGB % row
MENU_SETTINGS_X=69; MENU_Y=14; RESET_Y=151

# Clicks the copy button of row $1 and prints the text the program put on
# the clipboard, or why there is none.
copy_row() {
    local before
    before=$(wc -l <"$WORK/clipboard.txt")
    click_at "$COPY_X" "$1"
    copied() { [ "$(wc -l <"$WORK/clipboard.txt")" -gt "$before" ]; }
    if wait_until 60 copied; then
        tail -1 "$WORK/clipboard.txt"
    else
        echo "(the copy button put nothing on the clipboard)"
    fi
}

# A window of colour $1 (RRGGBB) at $2 $3 (default right of the main
# window), 200 x 200; it says when the screen shows it.
show_colour() {
    [ -n "$HPID" ] && kill "$HPID" 2>/dev/null
    : >"$WORK/colour.txt"
    "$HELPER" window "$1" "${2:-1150}" "${3:-300}" 200 200 >>"$WORK/colour.txt" 2>&1 &
    HPID=$!
    colour_shown() { grep -qx shown "$WORK/colour.txt"; }
    wait_until 60 colour_shown || die "the window of colour $1 did not show: $(tail -3 "$WORK/colour.txt")"
}

program_ended() { ! kill -0 "$PPID_PROG" 2>/dev/null; }

# Waits for the program's end ($1 names the case); its exit code into CODE.
wait_program_end() {
    if ! wait_until 60 program_ended; then
        fail "$1: the program did not end"
        kill -KILL "$PPID_PROG"
    fi
    wait "$PPID_PROG" 2>/dev/null
    CODE=$?
    PPID_PROG=""
}

quit_program() {
    main_geometry
    xdotool mousemove $((X + 200)) $((Y + 120))
    # Another window of the program may hold the keyboard (no window manager).
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
    xdotool key Escape
    if ! wait_until 60 program_ended; then fail "program did not end on Escape"; kill "$PPID_PROG"; fi
    wait "$PPID_PROG" 2>/dev/null
    PPID_PROG=""
    [ -n "$HPID" ] && kill "$HPID" 2>/dev/null
    HPID=""
    settle
}

# GTK's complaints in the program's output so far.
# After the end ($1 names the case): once the settings folder's watch
# (WPID, writing to $WORK/writes.txt) has told every write, it is stopped,
# and each of $FILES must have been written exactly once.
check_written_once() {
    local n f
    # Events come in order: once the mark is told, every write before it is.
    : >"$(CONF)/end-mark"
    marked() { grep -qx end-mark "$WORK/writes.txt"; }
    wait_until 60 marked || fail "$1: the writes were not all told"
    kill "$WPID" 2>/dev/null
    wait "$WPID" 2>/dev/null
    WPID=""
    for f in $FILES; do
        n=$(grep -cx "$f" "$WORK/writes.txt")
        [ "$n" -eq 1 ] || fail "$1: $f written $n times, not once"
    done
}

gtk_complaints() { grep -c -E "Gtk-CRITICAL|Gtk-WARNING|GLib-GObject-CRITICAL" "$WORK/prog.log"; }

# Saves the screen part of the main window (or of window $2) as $1.png in
# $TINTLET_SHOTS when set, else in the test's temporary folder.
shot() {
    local dir=${TINTLET_SHOTS:-$WORK/shots} X Y WIDTH HEIGHT WINDOW SCREEN
    mkdir -p "$dir"
    settle
    if [ -z "${2:-}" ]; then
        main_geometry
    elif ! window_geometry "$2"; then
        fail "picture $1: window $2 has gone away"
        return
    fi
    "$HELPER" shot "$dir/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# Shown windows of the program other than the main window, newest last.
others() { program_windows | grep -vx "$WIN"; }
others_shown() { [ -n "$(others)" ]; }
only_main_shown() { [ -z "$(others)" ]; }

# The newest window of the program other than the main window that is no
# menu or tooltip (those pass the window manager by), into NEWWIN; false
# while there is none.
new_window_shown() {
    local w
    NEWWIN=""
    for w in $(others); do
        xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: no" && NEWWIN=$w
    done
    [ -n "$NEWWIN" ]
}

# The window behind a menu item, opened by keyboard (the menus' places move
# with the language's words and direction): F10 opens the first menu, key $1
# moves along the bar (Right, or Left in a mirrored language), $2 times Down
# and Return pick the item. SETWIN is the window that opened, empty when none
# did.
open_from_menu() {
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
    xdotool key F10
    settle
    xdotool key "$1"
    settle
    # shellcheck disable=SC2046
    xdotool key $(printf 'Down %.0s' $(seq "$2")) Return
    SETWIN=""
    wait_until 60 new_window_shown && wait_until 60 window_at_rest "$NEWWIN" && SETWIN=$NEWWIN
}

# Window $1 shown and at the same place and size on both sides of a settled
# program.
window_at_rest() {
    local before X Y WIDTH HEIGHT WINDOW SCREEN
    window_geometry "$1" || return 1
    before="$X $Y $WIDTH $HEIGHT"
    settle
    window_geometry "$1" && [ "$X $Y $WIDTH $HEIGHT" = "$before" ]
}

# The least size window $1's hints allow, into HINT (width height).
min_hint() {
    HINT=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | grep -o 'minimum size: [0-9]* by [0-9]*' | grep -o '[0-9]*' | tr '\n' ' ')
    [ -n "$HINT" ]
}
# The least size may change once the window has laid out at it: asked for
# again until window $1 has the one its hints give at the end, as the test
# $2 (window, width, height) tells.
smallest_taken() {
    local asked=$HINT
    min_hint "$1" || return 1
    if [ "$HINT" != "$asked" ]; then
        # shellcheck disable=SC2086
        xdotool windowsize "$1" $HINT
        return 1
    fi
    # shellcheck disable=SC2086
    "$2" "$1" $HINT
}
