#!/bin/bash
# Closing the program where its stored colour list can go into no file (the
# settings folder read-only, colors.txt read-only, colors.txt a link into a
# missing folder): the user is told, in the program's language, before the
# window goes. Going back keeps the program open with its list; closing
# anyway ends it.
# Usage: unsaved_list_e2e.sh <tintlet> <e2e_helper>
set -u
PROG=$1
HELPER=$2
. "$(dirname "$0")/e2e_lib.sh"

# Root writes into any folder: the program runs without the two rights
# that let it, as a user's program does.
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "SKIP: running as root without setpriv"; exit 77; }
    caps=-dac_override,-dac_read_search
    printf '#!/bin/sh\nexec setpriv --inh-caps=%s --bounding-set=%s -- "%s" "$@"\n' "$caps" "$caps" "$(readlink -f "$PROG")" \
        >"$WORK/as-user"
    chmod +x "$WORK/as-user"
    PROG="$WORK/as-user"
fi

SETTINGS=$'[settings]\nautosave=1\ncolorlist=1'

start_display

# Asks the program to close (Escape in the main window).
ask_to_close() {
    main_geometry
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
    xdotool key Escape
}

# The message the close shows, into QWIN; false (with why) when the program
# ended without one.
question_or_end() { program_ended || new_window_shown; }
question_shown() {
    wait_until 60 question_or_end || { fail "$1: neither a message nor the end"; return 1; }
    if program_ended; then
        fail "$1: the program closed without a word"
        wait "$PPID_PROG" 2>/dev/null
        PPID_PROG=""
        return 1
    fi
    QWIN=$NEWWIN
    local title
    title=$(xdotool getwindowname "$QWIN" 2>/dev/null)
    [ "$title" = "$2" ] || fail "$1: the message is titled \"$title\", expected \"$2\""
}

question_gone() { ! program_windows | grep -qx "$QWIN"; }

# Answers the question: No (Return: the default) goes back, Yes (the button
# after No; the captions carry no access keys) closes.
answer() {
    xdotool windowfocus "$QWIN" 2>/dev/null
    settle
    if [ "$1" = no ]; then xdotool key Return; else xdotool key Tab Return; fi
}

# $1 the case, $2 what makes the save fail, $3 what undoes it, $4 the
# language code, $5 the message's title in that language.
go_back_then_close() {
    start_program "$SETTINGS"
    quit_program
    # After the first run, whose save at exit writes the language it had.
    echo "lang=$4" >"$(CONF)/lang.cfg"
    start_program_keep
    # A colour of this session.
    xdotool windowfocus "$WIN" 2>/dev/null
    settle
    xdotool key ctrl+r
    settle
    eval "$2"
    ask_to_close
    question_shown "$1" "$5" || return
    answer no
    wait_until 30 question_gone || fail "$1: the message did not close"
    settle
    program_ended && { fail "$1: going back ended the program"; return; }
    main_shown || fail "$1: the main window is gone"
    # The list is still there to be saved; with the folder put right, the
    # next close saves it and ends without a word.
    eval "$3"
    ask_to_close
    wait_until 60 question_or_end
    if ! program_ended; then
        fail "$1: a message at a close that saved"
        kill "$PPID_PROG"
    fi
    wait "$PPID_PROG" 2>/dev/null
    PPID_PROG=""
    local n
    n=$(grep -c '^#[0-9A-F]\{6\}$' "$(CONF)/colors.txt" 2>/dev/null)
    [ "${n:-0}" -eq 3 ] || fail "$1: colors.txt holds ${n:-no} colours, expected white, black and the new one"
}

go_back_then_close "settings folder read-only" 'chmod 555 "$(CONF)"' 'chmod 755 "$(CONF)"' en "Saving Failed"
go_back_then_close "colors.txt read-only" 'chmod 444 "$(CONF)/colors.txt"' 'chmod 644 "$(CONF)/colors.txt"' \
    de "Speichern fehlgeschlagen"
go_back_then_close "colors.txt a link into a missing folder" \
    'rm -f "$(CONF)/colors.txt"; ln -s "$WORK/gone/colors.txt" "$(CONF)/colors.txt"' \
    'rm -f "$(CONF)/colors.txt"' en "Saving Failed"

# Closing anyway: the program ends, as it was asked to.
start_program "$SETTINGS"
ln -s "$WORK/gone/colors.txt" "$(CONF)/colors.txt"
ask_to_close
if question_shown "closing anyway" "Saving Failed"; then
    answer yes
    wait_until 60 program_ended || { fail "closing anyway: the program did not end"; kill "$PPID_PROG"; }
    wait "$PPID_PROG"
    code=$?
    [ "$code" -eq 0 ] || fail "closing anyway: exit code $code"
    PPID_PROG=""
fi
[ "$(gtk_complaints)" -eq 0 ] || fail "GTK complained: $(grep -E 'Gtk-|GLib-GObject-CRITICAL' "$WORK/prog.log" | head -3)"

stop_display
finish "a stored list saved nowhere is said at closing"
