# Shared by the desktop tests: an X server of the test's own, the program
# started as a user would, and reading the screen from outside.
# Sourced; expects set -euo pipefail.

# Screenshots and the files written are kept in $ARTIFACTS (emptied here) for
# a look after a failure; the rest lives in $SCRATCH, removed at exit.
SCREEN_W=${SCREEN_W:-1280}
SCREEN_H=${SCREEN_H:-1024}
# WIDTHxHEIGHT of a second X screen (:n.1), when a test wants one.
SECOND_SCREEN=${SECOND_SCREEN:-}
POLL_TIMEOUT=${POLL_TIMEOUT:-20}   # seconds; CI machines are loaded

# The client area is 825 x 690 pixels, below the menu bar.
CLIENT_W=825
CLIENT_H=690

PIDS=()
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/korvante-desktop.XXXXXX")
rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS"

fail() {
    echo "FAIL: $*" >&2
    # The screen as it was, for the one who reads the failure.
    [ -n "${DISPLAY:-}" ] && [ -n "${ARTIFACTS:-}" ] && import -window root "$ARTIFACTS/failure.png" 2>/dev/null &&
        echo "the screen at the failure: $ARTIFACTS/failure.png" >&2
    if [ -n "${PROGRAM_PID:-}" ] && [ -n "${DISPLAY:-}" ]; then
        echo "windows of the program:" >&2
        for w in $(program_windows); do
            echo "  $w '$(window_title "$w")' $(xdotool getwindowgeometry "$w" 2>/dev/null | tail -n +2 | tr -s ' \n' ' ')" >&2
        done
    fi
    exit 1
}

note() {
    echo "--- $*"
}

stop_all() {
    local pid
    # Newest first: the programs before their X server.
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        pid=${PIDS[i]}
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$pid" 2>/dev/null || true
        fi
        wait "$pid" 2>/dev/null || true
    done
    PIDS=()
    rm -rf "$SCRATCH"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

for tool in Xvfb xdotool xprop import convert compare xclip; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./run.sh --test-setup installs it)"
done

# Starts Xvfb on a free display and exports DISPLAY.
start_x() {
    local fdfile="$SCRATCH/display" log="$SCRATCH/xvfb.log"
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" ${SECOND_SCREEN:+-screen 1 "${SECOND_SCREEN}x24"} -nolisten tcp -noreset 3>"$fdfile" >"$log" 2>&1 &
    XVFB_PID=$!
    PIDS+=("$XVFB_PID")
    local deadline=$((SECONDS + POLL_TIMEOUT))
    # The number is written, in one piece, once the server takes clients.
    until grep -qx "[0-9]\+" "$fdfile"; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server did not start: $(cat "$log")"
        [ $SECONDS -lt $deadline ] || fail "the X server gave no display within ${POLL_TIMEOUT}s: $(cat "$log")"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "cannot talk to the X server on $DISPLAY: $(cat "$log")"
    note "X server on $DISPLAY"
}

# start_program EXECUTABLE [ARGUMENT...]: starts it with a home of its own;
# sets PROGRAM_PID and MAIN_WIN, and waits until the board is drawn. With
# PROGRAM_LOCALE set, the program starts in an empty environment but for the
# display, its home and LANG=$PROGRAM_LOCALE (none: no LANG at all).
start_program() {
    local exe=$1 home="$SCRATCH/home" environment
    shift
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$SCRATCH/runtime"
    chmod 700 "$SCRATCH/runtime"
    if [ -n "${PROGRAM_LOCALE:-}" ]; then
        environment=(env -i)
        [ "$PROGRAM_LOCALE" = none ] || environment+=(LANG="$PROGRAM_LOCALE")
    else
        environment=(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u SESSION_MANAGER
            XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
            QT_QPA_PLATFORM=xcb)
    fi
    "${environment[@]}" HOME="$home" XDG_RUNTIME_DIR="$SCRATCH/runtime" DISPLAY="$DISPLAY" \
        "$exe" "$@" >>"$SCRATCH/program.log" 2>&1 &
    PROGRAM_PID=$!
    PIDS+=("$PROGRAM_PID")
    MAIN_WIN=$(wait_window 'バーチャル作戦ボード') || fail "the board window did not appear: $(cat "$SCRATCH/program.log")"
    client_origin
    # Mapped is not yet painted: wait for the court's top end line.
    poll "the court is drawn" court_drawn
}

# quit_program: Ctrl+Q must end the program at once.
quit_program() {
    focus "$MAIN_WIN"
    xdotool key ctrl+q
    local deadline=$((SECONDS + POLL_TIMEOUT))
    while kill -0 "$PROGRAM_PID" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "Ctrl+Q did not end the program"
        sleep 0.1
    done
    wait "$PROGRAM_PID" 2>/dev/null || true
}

program_alive() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}

# The program's windows are found by its pid and their titles read as UTF-8
# from _NET_WM_NAME, so that the tests hold in any locale: the older WM_NAME
# that xdotool's --name matches is written in the encoding of the locale the
# program runs in, and read back in the test's.

# program_windows: the ids of the program's visible windows.
program_windows() {
    xdotool search --all --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null || true
}

# window_title ID: the window's title, its UTF-8 bytes as they stand (xprop
# prints them as numbers, untouched by any locale).
window_title() {
    local bytes
    bytes=$(xprop -id "$1" -notype -f _NET_WM_NAME 8x _NET_WM_NAME 2>/dev/null) || return 0
    bytes=${bytes#*= }
    [[ $bytes == 0x* ]] || return 0
    bytes=${bytes//, /}
    printf "${bytes//0x/\\x}"
}

# window_named TITLE_REGEX: prints the id of a visible window of the
# program whose title matches (an extended regex, matched byte by byte).
window_named() {
    local id
    for id in $(program_windows); do
        window_title "$id" | LC_ALL=C grep -qE -e "$1" && { echo "$id"; return 0; }
    done
    return 1
}

# wait_window TITLE_REGEX: window_named, once such a window is there.
wait_window() {
    local deadline=$((SECONDS + POLL_TIMEOUT))
    while :; do
        window_named "$1" && return 0
        program_alive || return 1
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# wait_gone WINDOW_ID
wait_gone() {
    local deadline=$((SECONDS + POLL_TIMEOUT))
    while program_windows | grep -qx "$1"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# other_window EXCEPT_ID: waits for a visible window of the program other
# than EXCEPT_ID (for the save dialog, whose title is the toolkit's).
other_window() {
    local deadline=$((SECONDS + POLL_TIMEOUT)) id
    while :; do
        id=$(program_windows | grep -vx "$1" | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# No window manager: the test gives the focus before every key sequence.
focus() {
    xdotool windowfocus --sync "$1"
}

# type_into_dialog WINDOW TEXT: into the focused box of a dialog that has
# just opened. Keys sent before the toolkit has settled its focus are lost,
# so a probe key is typed until the dialog shows it, then the box's whole
# text is replaced.
type_into_dialog() {
    local before="$SCRATCH/dialog-before.png" now="$SCRATCH/dialog-now.png" ae
    local deadline=$((SECONDS + POLL_TIMEOUT))
    focus "$1"
    import -window "$1" "$before"
    while :; do
        xdotool type x
        sleep 0.2
        import -window "$1" "$now"
        ae=$(compare -metric AE "$before" "$now" null: 2>&1) || true
        [ "$ae" != 0 ] && break
        [ $SECONDS -lt $deadline ] || fail "the dialog takes no keys"
        focus "$1"
    done
    xdotool key ctrl+a
    if LC_ALL=C grep -q '[^ -~]' <<<"$2"; then
        # xdotool types a character the keyboard lacks by remapping a key,
        # which the toolkit may read too late: such a text is pasted.
        paste_text "$2"
    else
        xdotool type --delay 10 "$2"
    fi
}

# paste_text TEXT: puts the text (UTF-8) on the clipboard and pastes it with
# Ctrl+V into the focused box.
paste_text() {
    local deadline=$((SECONDS + POLL_TIMEOUT))
    printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    PIDS+=("$!")
    until [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "could not put '$1' on the clipboard"
        sleep 0.1
    done
    xdotool key ctrl+v
}

# The pointer rests outside the window, so no tooltip covers the board.
park_pointer() {
    xdotool mousemove $((SCREEN_W - 5)) $((SCREEN_H - 5))
}

# Sets CX, CY: the client area's top-left on the screen; the menu bar is
# what the window has above the 690 pixels of the client area.
client_origin() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$MAIN_WIN")"
    [ "$WIDTH" -ge $CLIENT_W ] || fail "the board window is $WIDTH pixels wide, not $CLIENT_W"
    MENU_H=$((HEIGHT - CLIENT_H))
    [ $MENU_H -ge 10 ] && [ $MENU_H -le 60 ] || fail "the board window is $HEIGHT pixels high: no room for the menu bar above $CLIENT_H"
    CX=$X
    CY=$((Y + MENU_H))
}

# Twips to screen pixels.
sx() { echo $(($1 / 15 + CX)); }
sy() { echo $(($1 / 15 + CY)); }

# shot NAME: a screenshot as $ARTIFACTS/NAME.png and as raw RGB for reading.
SHOT_RGB=
shot() {
    import -window root "$ARTIFACTS/$1.png"
    SHOT_PNG="$ARTIFACTS/$1.png"
    SHOT_RGB="$SCRATCH/$1.rgb"
    convert "$SHOT_PNG" -depth 8 "rgb:$SHOT_RGB"
}

# pixel X Y (screen): "r,g,b" of the last screenshot.
pixel() {
    local r g b
    read -r r g b < <(od -An -tu1 -j $((($2 * SCREEN_W + $1) * 3)) -N3 "$SHOT_RGB")
    echo "$r,$g,$b"
}

# client_pixel X Y (pixels in the client area)
client_pixel() { pixel $(($1 + CX)) $(($2 + CY)); }

# poll DESCRIPTION COMMAND...: retakes a screenshot until COMMAND holds.
LAST_WHY=
poll() {
    local what=$1 deadline=$((SECONDS + POLL_TIMEOUT)) n=0
    shift
    while :; do
        shot "poll"
        LAST_WHY=
        "$@" && return 0
        [ $SECONDS -lt $deadline ] || fail "$what: $LAST_WHY (see $ARTIFACTS/poll.png)"
        sleep 0.2
    done
}

# is_pixel X Y RGB (client pixels): as a condition, the reason in LAST_WHY.
is_pixel() {
    local got
    got=$(client_pixel "$1" "$2")
    [ "$got" = "$3" ] && return 0
    LAST_WHY="client pixel $1,$2 is $got, not $3"
    return 1
}

court_drawn() {
    is_pixel 100 24 0,0,0 && is_pixel 100 22 255,255,255
}

# image_at LEFT_TWIPS TOP_TWIPS IMAGE: the 24 x 24 pixels at that place are
# exactly the image, but for the corner that a number label may cover.
image_at() {
    local x y ae
    x=$(sx "$1") y=$(sy "$2")
    local label=(-fill white -draw "rectangle 23,19 23,23")
    local ref="$SCRATCH/masked-$(basename "$3")"
    [ -f "$ref" ] || convert "$3" "${label[@]}" "png24:$ref"
    ae=$(convert "$SHOT_PNG" -crop "24x24+$x+$y" +repage "${label[@]}" png24:- |
        compare -metric AE - "$ref" null: 2>&1) || true
    [ "$ae" = 0 ] && return 0
    LAST_WHY="at $1,$2 twips $ae pixels differ from $(basename "$3")"
    return 1
}

# count_ink LEFT TOP W H red|black (client pixels): how many pixels are
# clearly of that colour; text is antialiased, so not only pure ones.
count_ink() {
    convert "$SHOT_PNG" -crop "${3}x${4}+$(($1 + CX))+$(($2 + CY))" +repage -depth 8 txt:- |
        awk -v ink="$5" -F'[(),]' 'NR > 1 {
            r = $3; g = $4; b = $5
            if (ink == "red" ? (r > 200 && g < 130 && b < 130) : (r < 110 && g < 110 && b < 110)) n++
        } END { print n + 0 }'
}
