#!/usr/bin/env bash
# End-to-end run of the desktop ending the client. Each case starts the real binary with an empty
# home folder on its own virtual display, logs in against the bundled test server by typing, makes
# the font two points larger (Ctrl-+ twice) and the map cells larger (Ctrl-]), types one last
# line, and then sends what the desktop sends: SIGTERM at log-off or shutdown, SIGHUP when a
# terminal closes, a second signal hard on the first, and SIGTERM while one of the client's modal
# dialogs is open. Each time the client must end within a few seconds with status 0, its settings
# file must hold the new sizes, and the server must receive nothing after the last typed line.
#
#   run_e2e_desktop_close.sh CLIENT SERVER PORT ARTIFACT_DIR
#
# CLIENT must be built to connect to 127.0.0.1:PORT. Logs and settings files go to ARTIFACT_DIR.
# Needs Xvfb, xdotool and xwininfo.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

readonly player_name=Tester
readonly player_password=secret
readonly last_line=look
# A fresh profile has font size 10 and map cell size 11; Ctrl-+ adds 1, Ctrl-] adds 2.
readonly font_size_before=10
readonly font_size_after=12
readonly map_cell_before=11
readonly map_cell_after=13
# How long the client may take to end after the signal.
readonly exit_limit_s=5

# The server's record of the current client only: server.out and server.err hold every client's.
out_mark=0
err_mark=0
client_lines() { server_lines | tail -n +$((out_mark + 1)); }
client_has_line() { client_lines | grep -qxF -- "$1"; }
client_log_has() { tail -n +$((err_mark + 1)) "$work/server.err" | grep -q -- "$1"; }
last_client_line_is() { [ "$(client_lines | tail -n 1)" = "$1" ]; }

settings_hold() { grep -qxF "$2" "$1" 2>/dev/null; }  # settings_hold FILE KEY=VALUE

# Windows the client shows: the main window, plus one per open dialog. An open menu, a completion
# list or a tooltip is a visible window of the client as well, but one that bypasses any window
# manager (override-redirect): those are not counted, or a menu still on screen for a moment
# after its item was chosen would pass for the dialog the item opens.
visible_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' && echo "$id"
    done
}
windows_shown() { [ "$(visible_windows | wc -l)" -ge "$1" ]; }
file_dialog_id=""
find_file_dialog() {
    file_dialog_id=$(visible_windows | while read -r id; do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Save Logfile" ] && echo "$id"
    done | head -n 1)
    [ -n "$file_dialog_id" ]
}

log_in() {
    type_line "$player_name" || return 1
    wait_until 10 "the name at the server" client_has_line "$player_name" || return 1
    type_line "$player_password" || return 1
    wait_until 10 "the password at the server" \
        client_has_line "(password, ${#player_password} characters)" || return 1
    wait_until 10 "the login" client_log_has "assigning client id"
}

# open_dialog KIND HOME: opens a modal dialog of the client through its menus and waits until it
# is on screen. "font": Preferences > Change Font. "replace": File > Save Logfile, naming a file
# that exists, so that the file chooser asks whether to replace it.
open_dialog() {
    case $1 in
        font)
            xdotool key alt+p f || return 1
            wait_until 10 "the font dialog" windows_shown 2
            ;;
        replace)
            xdotool key alt+f s || return 1
            wait_until 10 "the file dialog" find_file_dialog || return 1
            # With no window manager the keyboard stays with the main window until moved.
            xdotool windowfocus --sync "$file_dialog_id" &&
                xdotool type --delay 15 -- "$2/old.html" || return 1
            # The chooser ignores an Enter that comes within 150 ms of the last change to the
            # name (it waits for typing to pause before it looks at the name). So Enter comes
            # after a pause; should the chooser, slow on a loaded machine, still have ignored
            # it, it is still showing on its own and Enter is pressed again.
            for _ in 1 2 3; do
                sleep 0.5
                xdotool key Return || return 1
                wait_until 3 "the question whether to replace the file" windows_shown 3 && return 0
                [ "$(visible_windows | wc -l)" -eq 2 ] && find_file_dialog || return 1
            done
            return 1
            ;;
    esac
}

# run_case NAME DIALOG SIGNAL...: one client from start to its end by the signals, sent at once.
# DIALOG is "none" or a kind of open_dialog.
run_case() {
    local name=$1 dialog=$2
    shift 2
    local home="$work/home-$name"
    local settings="$home/.Quarrow"
    log "---- $name: signals $*, dialog: $dialog"
    out_mark=$(server_lines | wc -l)
    err_mark=$(wc -l <"$work/server.err")
    mkdir -p "$home"
    echo "an older log" >"$home/old.html"

    if [ "$dialog" = replace ]; then
        # A sanitizer build reports a block GLib keeps from its loading once the file chooser has
        # run; only a full stack shows where it comes from, and so lets it be told apart.
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" start_client "$home" "client-$name"
    else
        start_client "$home" "client-$name"
    fi
    wait_until 20 "the main window" find_window || die "$name: the client's window did not appear"
    log_in || die "$name: the login did not go through"
    # The identifier the server assigns is saved at once, with the sizes as they were.
    check "$name: before, the settings file holds font size $font_size_before and map cell $map_cell_before" \
        wait_until 10 "the settings saved at the login" eval \
        "settings_hold '$settings' pf001_font_size=$font_size_before &&
         settings_hold '$settings' pf001_automap_size=$map_cell_before"

    xdotool windowfocus --sync "$window_id" &&
        xdotool key ctrl+plus ctrl+plus ctrl+bracketright || die "$name: xdotool could not press keys"
    # Keys are handled in order: once the line typed after them arrives, the sizes have changed.
    type_line "$last_line" || die "$name: xdotool could not type into the window"
    wait_until 10 "the last line at the server" client_has_line "$last_line" ||
        die "$name: the last typed line did not reach the server"
    if [ "$dialog" != none ]; then
        if ! open_dialog "$dialog" "$home"; then
            screenshot "$name-dialog"
            die "$name: the $dialog dialog did not open"
        fi
    fi

    local pid=$client_pid signal
    local sent_us=${EPOCHREALTIME/./}
    for signal in "$@"; do
        kill -"$signal" "$pid"
    done
    if wait_client_exit "$exit_limit_s"; then
        local took_ms=$(((${EPOCHREALTIME/./} - sent_us) / 1000))
        check "$name: the client ends with status 0 (got $client_status) in $took_ms ms" \
            test "$client_status" -eq 0
    else
        check "$name: the client ends within $exit_limit_s s" false
        stop "$client_pid"
        client_pid=""
    fi

    check "$name: the settings file holds font size $font_size_after" \
        settings_hold "$settings" "pf001_font_size=$font_size_after"
    check "$name: the settings file holds map cell $map_cell_after" \
        settings_hold "$settings" "pf001_automap_size=$map_cell_after"
    wait_until 5 "the server to notice" client_log_has "client gone"
    check "$name: the server received nothing after the last typed line" \
        last_client_line_is "$last_line"
    if [ "$dialog" = replace ]; then
        check "$name: the file the dialog named is untouched" grep -qxF "an older log" "$home/old.html"
    fi
    [ -f "$settings" ] && cp "$settings" "$artifacts/settings-$name.Quarrow"
}

rm -f "$artifacts"/*.out "$artifacts"/*.err "$artifacts"/*.log "$artifacts"/settings-*.Quarrow "$artifacts"/*.png
start_display_and_server xwininfo

run_case sigterm none TERM
run_case sighup none HUP
run_case second_signal none TERM HUP
run_case font_dialog font TERM
run_case replace_question replace TERM

finish
