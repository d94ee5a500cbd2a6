# Shared by the end-to-end runs, which source it: arguments, timing, checks, cleanup, the virtual
# display, the test server, the client process and typing into its window.
#
#   source e2e_common.sh CLIENT SERVER PORT ARTIFACT_DIR
#
# Sets client_bin, server_bin, port, artifacts and work (a temporary folder removed at exit, whose
# logs are copied to ARTIFACT_DIR). Needs Xvfb and xdotool.
set -u -o pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 CLIENT SERVER PORT ARTIFACT_DIR" >&2
    exit 2
fi
client_bin=$1
server_bin=$2
port=$3
artifacts=$4
mkdir -p "$artifacts" || exit 1

# ---------------------------------------------------------------------------------------------
# Bookkeeping: timing, failures, cleanup

start_us=${EPOCHREALTIME/./}
elapsed() { printf '%6.2fs' "$(((${EPOCHREALTIME/./} - start_us) / 10000))e-2"; }
log() { echo "[$(elapsed)] $*"; }
failures=0
check() {  # check DESCRIPTION COMMAND...: records the result, carries on either way
    local what=$1
    shift
    if "$@"; then
        log "ok   $what"
    else
        log "FAIL $what"
        failures=$((failures + 1))
    fi
}
die() {
    log "FAIL $*"
    exit 1
}
# The run's verdict, the last thing a script does.
finish() {
    if [ "$failures" -gt 0 ]; then
        log "$failures check(s) failed"
        exit 1
    fi
    log "all checks passed"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/quarrow_e2e.XXXXXX") || exit 1
xvfb_pid=""
server_pid=""
client_pid=""

running() {  # a child that has ended but not been reaped yet counts as ended
    local pid=$1 state
    [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || return 1
    read -r _ _ state _ <"/proc/$pid/stat" 2>/dev/null || return 1
    [ "$state" != Z ]
}

stop() {  # stop PID: asks politely, then insists
    local pid=$1
    running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 20); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
}

cleanup() {
    local status=$? f
    trap - EXIT INT TERM
    [ -n "$client_pid" ] && stop "$client_pid"
    [ -n "$server_pid" ] && stop "$server_pid"
    [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
    wait 2>/dev/null
    if [ "$status" -ne 0 ]; then
        for f in "$work"/client*.err; do
            [ -s "$f" ] || continue
            log "client stderr (${f##*/}):"
            sed 's/^/    /' "$f"
        done
    fi
    for f in "$work"/server.out "$work"/server.err "$work"/client*.out "$work"/client*.err "$work"/xvfb.log; do
        [ -f "$f" ] && cp "$f" "$artifacts/"
    done
    [ -f "$work/home/.Quarrow" ] && cp "$work/home/.Quarrow" "$artifacts/settings.Quarrow"
    rm -rf "$work"
    log "finished with status $status; screenshots and logs in $artifacts"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# wait_until SECONDS DESCRIPTION COMMAND...: polls the command until it succeeds, time runs out
# or the client has ended (nothing it was to do can happen any more).
wait_until() {
    local limit_us=$(($1 * 1000000)) what=$2
    shift 2
    local begin=${EPOCHREALTIME/./}
    until "$@"; do
        if [ -n "$client_pid" ] && ! running "$client_pid"; then
            # The end may have come just after the last look: what it brought counts.
            "$@" && return 0
            log "the client ended while waiting for: $what"
            return 1
        fi
        if [ $((${EPOCHREALTIME/./} - begin)) -ge "$limit_us" ]; then
            log "timed out after ${limit_us%000000} s waiting for: $what"
            return 1
        fi
        sleep 0.1
    done
}

# ---------------------------------------------------------------------------------------------
# The server's side

server_lines() { cat "$work/server.out" 2>/dev/null; }
server_has_line() { server_lines | grep -qxF -- "$1"; }
server_line_count() { server_lines | grep -cxF -- "$1"; }
server_count_is() { [ "$(server_line_count "$1")" -eq "$2" ]; }
server_log_has() { grep -q -- "$1" "$work/server.err" 2>/dev/null; }

# ---------------------------------------------------------------------------------------------
# The screen, the keyboard and the client

# screenshot NAME: the whole display as ARTIFACT_DIR/NAME.png (ImageMagick's import).
screenshot() { import -display "$DISPLAY" -window root "$artifacts/$1.png" 2>>"$work/import.err"; }

window_id=""
find_window() {
    window_id=$(xdotool search --onlyvisible --name '^Quarrow$' 2>/dev/null | head -n 1)
    [ -n "$window_id" ]
}
type_line() {  # types a line into the client's window and presses Enter
    xdotool windowfocus --sync "$window_id" &&
        xdotool type --delay 15 -- "$1" &&
        xdotool key Return
}

# start_client HOME NAME: the client with HOME as its home folder, its output in NAME.out and
# NAME.err; sets client_pid.
start_client() {
    mkdir -p "$1"
    # The file chooser keeps its settings in memory: without a session bus it would only warn,
    # once a line, that it cannot reach the desktop's settings store.
    HOME="$1" GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory "$client_bin" >"$work/$2.out" 2>"$work/$2.err" &
    client_pid=$!
    log "client started (pid $client_pid)"
}

# wait_client_exit SECONDS: waits for the client to end and reaps it; sets client_status (-1
# when it is still running).
client_ended() { ! running "$client_pid"; }
wait_client_exit() {
    client_status=-1
    wait_until "$1" "the client to end" client_ended || return 1
    wait "$client_pid"
    client_status=$?
    client_pid=""
}

# ---------------------------------------------------------------------------------------------
# Start: a display of our own and the test server

# start_display_and_server TOOL...: checks the tools the run needs besides Xvfb and xdotool, then
# starts both and exports DISPLAY.
start_display_and_server() {
    local tool
    for tool in Xvfb xdotool "$@"; do
        command -v "$tool" >/dev/null || die "$tool is not installed (packages xvfb, xdotool, imagemagick, x11-utils)"
    done
    [ -x "$client_bin" ] || die "no client binary at $client_bin"
    [ -x "$server_bin" ] || die "no test server at $server_bin"

    # A display of our own: the run then neither sees nor disturbs other programs' windows or focus.
    # No reset when the last program leaves it: a client started next would find it gone a moment.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_until 10 "the virtual display" grep -q '^[0-9][0-9]*$' "$work/display" ||
        die "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset XAUTHORITY WAYLAND_DISPLAY
    log "display $DISPLAY"

    "$server_bin" "$port" >"$work/server.out" 2>"$work/server.err" &
    server_pid=$!
    wait_until 10 "the test server to listen" server_log_has "listening on 127.0.0.1:$port" ||
        die "test server did not start: $(cat "$work/server.err")"

    # A sanitizer build would report the font library's process-long caches as leaks at exit.
    local suppressions
    suppressions="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
    export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}
