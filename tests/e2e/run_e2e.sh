#!/usr/bin/env bash
# End-to-end run of the client as a player sees it: the real binary on its own virtual display,
# with an empty home folder, against the bundled test server on a loopback port. It logs in by
# typing, checks what reached the server and what the screen shows, clicks a server-programmed
# button, quits with "//quit" and reads the settings file the client left behind.
#
#   run_e2e.sh CLIENT SERVER PORT ARTIFACT_DIR
#
# CLIENT must be built to connect to 127.0.0.1:PORT. Screenshots and logs go to ARTIFACT_DIR.
# Needs Xvfb, xdotool and ImageMagick (import, stream).
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh" "$@"

# The window the client opens, with no window manager to move or decorate it.
readonly frame_width=984
readonly frame_height=728
# The layout of a fresh profile: input line height, and the map of cell size 11 (18 * 11 + 1 wide
# plus its 20-pixel header) at the top of a right column that is at least 190 wide.
readonly input_height=48
readonly vitals_height=29
readonly map_width=199
readonly map_height=$((map_width + 20))
readonly right_column_logged_in=$((map_width > 190 ? map_width : 190))
readonly right_column_offline=90

readonly player_name=Tester
readonly player_password=secret

# ---------------------------------------------------------------------------------------------
# The screen

# pixels NAME: the frame's pixels of a screenshot, one "rrggbb" per line, row after row.
pixels() {
    stream -map rgb -storage-type char -extract "${frame_width}x${frame_height}+0+0" \
        "$artifacts/$1.png" - | od -An -v -tx1 -w3 | tr -d ' '
}

# find_client_top NAME: the first screen row of the frame's client area, found as the top line of
# the map's white frame at the right edge; nothing when there is no such line.
find_client_top() {
    pixels "$1" | awk -v W="$frame_width" -v M="$map_width" '
        { p[NR - 1] = $1 }
        END {
            for (y = 0; y < 100; y++) {
                whole = 1
                for (x = W - M; x < W; x++) if (p[y * W + x] != "ffffff") { whole = 0; break }
                if (whole) { print y; exit }
            }
        }'
}

# measure NAME TOP RIGHT: key=value lines describing the map, the gauges and the user buttons of a
# screenshot, for a client area starting at screen row TOP with a right column RIGHT wide.
measure() {
    pixels "$1" | awk -v W="$frame_width" -v FH="$frame_height" -v top="$2" -v R="$3" \
        -v M="$map_width" -v MH="$map_height" -v I="$input_height" -v V="$vitals_height" '
        { p[NR - 1] = $1 }
        function at(x, y) { return p[y * W + x] }
        function share(n, total) { return total > 0 ? int(100 * n / total) : 0 }
        END {
            H = FH - top   # client height

            # The map: its window at the left of the right column, from the top of the client area.
            mx = W - R; my = top; frame = 1
            for (x = mx; x < mx + M; x++)
                if (at(x, my) != "ffffff" || at(x, my + 20) != "ffffff" || at(x, my + MH - 1) != "ffffff") frame = 0
            for (y = my; y < my + MH; y++)
                if (at(mx, y) != "ffffff" || at(mx + M - 1, y) != "ffffff") frame = 0
            lit = 0; total = 0; delete seen; colours = 0
            for (y = my + 21; y < my + MH - 1; y++)
                for (x = mx + 1; x < mx + M - 1; x++) {
                    c = at(x, y); total++
                    if (c != "000000") lit++
                    if (!(c in seen)) { seen[c] = 1; colours++ }
                }
            print "map_frame=" frame
            print "map_not_black_pct=" share(lit, total)
            print "map_colours=" colours

            # The gauges: the strip above the input line, left of the right column.
            split("hp=800000 mana=0040a0 mv=c0c000", gauges, " ")
            for (g in gauges) { split(gauges[g], kv, "="); want[kv[2]] = kv[1]; n[kv[1]] = 0; sx[kv[1]] = 0 }
            for (y = top + H - I - V; y < top + H - I; y++)
                for (x = 0; x < W - R; x++) {
                    c = at(x, y)
                    if (c in want) { n[want[c]]++; sx[want[c]] += x }
                }
            for (k in n) {
                print k "_pixels=" n[k]
                print k "_mean_x=" (n[k] > 0 ? int(sx[k] / n[k]) : -1)
            }
            print "bar_width=" W - R

            # The user buttons: the wide panel under the map, its cells computed as the panel does.
            pw = R; ph = H - MH; px = W - R; py = top + MH
            B = int((pw - 10) / 6); D = int((ph - 20) / 12)
            if (D < B) B = D
            if (B < 30) B = 30
            T = 3 * B
            split("1 2 3 4 12", buttons, " ")
            for (i in buttons) {
                k = buttons[i]; x0 = px + pw - T; y0 = py + (k - 1) * B
                face = 0; caption = 0; dark = 0; total = 0
                for (y = y0; y < y0 + B; y++)
                    for (x = x0; x < x0 + T; x++) {
                        c = at(x, y); total++
                        if (c == "808080") face++
                        if (c == "ffff00") caption++
                        if (c == "202020") dark++
                    }
                print "b" k "_lit_face_pct=" share(face, total)
                print "b" k "_lit_caption_pixels=" caption
                print "b" k "_inactive_face_pct=" share(dark, total)
                if (k == 1) { print "b1_x=" x0 + int(T / 2); print "b1_y=" y0 + int(B / 2) }
            }
        }'
}

# value KEY: a value from the last measurement; -1 when there is none.
value() {
    local v
    v=$(sed -n "s/^$1=//p" "$work/measured" 2>/dev/null)
    echo "${v:--1}"
}
at_least() { [ "$(value "$1")" -ge "$2" ]; }
equals() { [ "$(value "$1")" = "$2" ]; }
between() { local v; v=$(value "$1"); [ "$v" -ge "$2" ] && [ "$v" -lt "$3" ]; }

# The screen after the login, once every part of it has been drawn.
login_screen_complete() {
    equals map_frame 1 && at_least map_not_black_pct 50 && at_least map_colours 5 &&
        at_least hp_pixels 500 && at_least mana_pixels 500 && at_least mv_pixels 500 &&
        at_least b1_lit_face_pct 40 && at_least b1_lit_caption_pixels 3 &&
        at_least b4_inactive_face_pct 40
}
# The offline window: its narrow button column at the right edge, every button inactive.
offline_screen_painted() {
    screenshot before_login || return 1
    local inactive
    inactive=$(pixels before_login | awk -v W="$frame_width" -v R="$right_column_offline" '
        (NR - 1) % W >= W - R && $1 == "202020" { n++ } END { print n + 0 }')
    [ "$inactive" -ge 10000 ]
}
take_login_screenshot() {
    screenshot after_login || return 1
    client_top=$(find_client_top after_login)
    [ -n "$client_top" ] || return 1
    measure after_login "$client_top" "$right_column_logged_in" >"$work/measured"
    login_screen_complete
}

# ---------------------------------------------------------------------------------------------
# The run

rm -f "$artifacts"/*.png "$artifacts"/*.out "$artifacts"/*.err "$artifacts"/*.log "$artifacts"/settings.Quarrow
start_display_and_server import stream od awk
start_client "$work/home" client

wait_until 20 "the identification line" test -s "$work/server.out" ||
    die "the client sent nothing to the server"
id_line=$(head -n 1 "$work/server.out")
log "identification line: $id_line"
# A fresh home has no identifier yet, so the client sends its default one.
check "identification line is '_qClient ' + default 32-character id + ' 0.978a'" \
    grep -qxE '_qClient DFLT[0-9a-f]{28} 0\.978a' <<<"$id_line"

wait_until 20 "the main window" find_window || die "the client's window did not appear"
read -r wx wy ww wh < <(xdotool getwindowgeometry --shell "$window_id" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
check "the window is at (0,0), $frame_width by $frame_height (it is at ($wx,$wy), $ww by $wh)" \
    test "$wx $wy $ww $wh" = "0 0 $frame_width $frame_height"

# Before the login: no gauges and no map. Measured later, once the login screen shows where the
# client area starts; here only wait until the offline window has been painted.
wait_until 15 "the offline window on screen" offline_screen_painted ||
    die "the client's window was not painted: $(cat "$work/import.err" 2>/dev/null)"

type_line "$player_name" || die "xdotool could not type into the window"
wait_until 10 "the name at the server" server_has_line "$player_name" ||
    die "the typed name did not reach the server"
type_line "$player_password" || die "xdotool could not type into the window"
wait_until 10 "the password at the server" server_has_line "(password, ${#player_password} characters)" ||
    die "the typed password did not reach the server"
wait_until 10 "the login" server_log_has "assigning client id" || die "the server did not log the player in"
assigned_id=$(sed -n 's/^\* assigning client id //p' "$work/server.err" | head -n 1)
log "logged in; the server assigned the id $assigned_id"

type_line look || die "xdotool could not type into the window"
check "a typed command arrives: the server receives 'look'" \
    wait_until 10 "the typed command at the server" server_count_is look 1

if wait_until 15 "gauges, buttons and map on screen" take_login_screenshot; then
    log "login screen complete; client area starts at screen row $client_top"
else
    log "login screen incomplete; last measurement:"
    sed 's/^/    /' "$work/measured" 2>/dev/null
fi
check "map: white frame of $map_width by $map_height at the top of the right column" equals map_frame 1
check "map: drawn, not black ($(value map_not_black_pct)% lit, $(value map_colours) colours)" \
    eval 'at_least map_not_black_pct 50 && at_least map_colours 5'
third=$(($(value bar_width) / 3))
check "gauge hit points #800000 in the first third of the bar ($(value hp_pixels) px)" \
    eval "at_least hp_pixels 500 && between hp_mean_x 0 $third"
check "gauge mana #0040a0 in the second third of the bar ($(value mana_pixels) px)" \
    eval "at_least mana_pixels 500 && between mana_mean_x $third $((2 * third))"
check "gauge movement #c0c000 in the last third of the bar ($(value mv_pixels) px)" \
    eval "at_least mv_pixels 500 && between mv_mean_x $((2 * third)) $((3 * third))"
for k in 1 2 3 12; do
    check "user button b$k lit: #808080 face ($(value b${k}_lit_face_pct)%), #ffff00 caption" \
        eval "at_least b${k}_lit_face_pct 40 && at_least b${k}_lit_caption_pixels 3"
done
check "user button b4 unused: #202020 face ($(value b4_inactive_face_pct)%)" at_least b4_inactive_face_pct 40

if [ -n "${client_top:-}" ]; then
    measure before_login "$client_top" "$right_column_logged_in" >"$work/measured"
    check "before the login the same regions show no gauges and no map" \
        eval 'equals hp_pixels 0 && equals mana_pixels 0 && equals mv_pixels 0 && equals map_frame 0'
    measure after_login "$client_top" "$right_column_logged_in" >"$work/measured"
fi

b1_x=$(value b1_x)
b1_y=$(value b1_y)
if [ "$b1_x" -ge 0 ] && [ "$b1_y" -ge 0 ]; then
    log "clicking user button b1 at ($b1_x,$b1_y)"
    xdotool mousemove --sync "$b1_x" "$b1_y" click 1 || die "xdotool could not click"
    check "a clicked server button arrives: the server receives 'look' again" \
        wait_until 10 "the button's command at the server" server_count_is look 2
    xdotool mousemove --sync 5 5
    screenshot after_click
else
    check "user button b1 located" false
fi

type_line "//quit" || die "xdotool could not type into the window"
if wait_client_exit 10; then
    check "//quit ends the client with exit code 0 (got $client_status)" test "$client_status" -eq 0
else
    check "//quit ends the client" false
fi

check "the server received exactly the identification, name, password, look, look" \
    test "$(server_lines | tail -n +2 | tr '\n' '|')" = "$player_name|(password, ${#player_password} characters)|look|look|"
check "the server saw the client close the connection" \
    wait_until 5 "the server to notice" server_log_has "client closed the connection"

settings="$work/home/.Quarrow"
if [ -f "$settings" ]; then
    sed 's/^/    /' "$settings"
    check "settings: uuid is the id the server assigned" grep -qxF "uuid=$assigned_id" "$settings"
    check "settings: current profile 1" grep -qxF "(null)_curr_config=1" "$settings"
    for key in name font font_size cmd_pushthrough button_display button_tooltips hp_display \
        automap_display automap_size input_height; do
        check "settings: pf001_$key" grep -q "^pf001_$key=" "$settings"
    done
else
    check "settings file $settings written" false
fi

finish
