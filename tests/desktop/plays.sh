# Shared by the desktop tests that play: the start-up line-up, the data
# file the program should write, the markers as drawn, and the save and open
# dialogs. Sourced after lib.sh.

IMAGES="$HERE/../../resources/images"

CAPTION='バスケットボール用　バーチャル作戦ボード KORVANTE for BASKETBALL　VER.3.0  2013.01.12'
WHITE=255,255,255
BLACK=0,0,0
RED=255,0,0

# The start-up line-up, in twips; index 1 to 5.
RED_X=(- 5760 5760 5760 5760 5760)
RED_Y=(- 1080 1680 2280 2880 3480)
BLK_X=(- 5760 5760 5760 5760 5760)
BLK_Y=(- 6360 6960 7560 8160 8760)
BALL_X=5880
BALL_Y=4920

# --- the data file the program should write ---------------------------------

# record N BALL_X BALL_Y "RED x,y,rot x5" "BLK x,y,rot x5" COMMENT
record() {
    printf '%s,%s,%s,%s,%s,"%s"\r\n' "$1" "$2" "$3" "$4" "$5" "$6"
}

lineup() { # TEAM-X TEAM-Y ROT [PLAYER X Y ROT]: five "x,y,rot", one changed
    local -n xs=$1 ys=$2
    local out=() k
    for k in 1 2 3 4 5; do
        if [ "${4:-0}" = "$k" ]; then out+=("$5,$6,$7"); else out+=("${xs[k]},${ys[k]},$3"); fi
    done
    (IFS=,; echo "${out[*]}")
}

# startup_play PATH [FRAME1_RED FRAME1_BLK FRAME1_COMMENT]: the 259 lines of
# the start-up play saved under PATH, frame 1 optionally replaced.
startup_play() {
    local n red blk
    red=$(lineup RED_X RED_Y 6)
    blk=$(lineup BLK_X BLK_Y 0)
    printf '"%s"\r\n"Ball"\r\n' "$1"
    printf '"No.1","No.2","No.3","No.4","No.5"\r\n%.0s' 1 2
    record 1 $BALL_X $BALL_Y "${2:-$red}" "${3:-$blk}" "${4:-COMMENTS 1}"
    for n in $(seq 2 255); do
        record "$n" $BALL_X $BALL_Y "$red" "$blk" "COMMENTS $n"
    done
}

# wait_file PATH: until it holds its 259 lines.
wait_file() {
    local deadline=$((SECONDS + POLL_TIMEOUT))
    until [ -f "$1" ] && [ "$(wc -l <"$1")" -eq 259 ]; do
        [ $SECONDS -lt $deadline ] || fail "no data file of 259 lines at $1 ($( [ -f "$1" ] && wc -l <"$1" || echo missing))"
        sleep 0.1
    done
    cp "$1" "$ARTIFACTS/"
}

same_file() { # EXPECTED ACTUAL WHAT
    if ! cmp -s "$1" "$2"; then
        diff <(tr -d '\r' <"$1") <(tr -d '\r' <"$2") | head -n 20 >&2 || true
        cmp "$1" "$2" >&2 || true
        fail "$3"
    fi
}

# --- the board as drawn ------------------------------------------------------

# player_at TEAM(red|blk) LEFT TOP FACING: the marker shows that facing's
# image there, and its number label straddles its lower right corner.
player_at() {
    local image ink=black
    image=$(printf '%s/%s%02d.png' "$IMAGES" "$1" "$4")
    image_at "$2" "$3" "$image" || return 1
    [ "$1" = red ] && ink=red
    # The label: 9 x 12 pixels at left + 340, top + 280 twips.
    local lx=$(((($2 + 340) * 2 + 15) / 30)) ly=$(((($3 + 280) * 2 + 15) / 30))
    local n
    n=$(count_ink "$lx" "$ly" 9 12 $ink)
    [ "$n" -ge 5 ] && return 0
    LAST_WHY="the $1 number label at $lx,$ly (pixels) has only $n $ink pixels"
    return 1
}

click_client() { # X Y (pixels)
    xdotool mousemove $((CX + $1)) $((CY + $2)) click 1
}

# drag_client X0 Y0 X1 Y1 (pixels) in several steps, button 1 held.
drag_client() {
    local s steps=8
    xdotool mousemove $((CX + $1)) $((CY + $2)) mousedown 1
    for s in $(seq 1 $steps); do
        xdotool mousemove $((CX + $1 + ($3 - $1) * s / steps)) $((CY + $2 + ($4 - $2) * s / steps))
        sleep 0.03
    done
    xdotool mouseup 1
}

# save_as PATH_TYPED: Ctrl+S, the name typed into the toolkit's save dialog.
save_as() {
    local dialog
    focus "$MAIN_WIN"
    xdotool key ctrl+s
    dialog=$(other_window "$MAIN_WIN") || fail "Ctrl+S opened no save dialog"
    [ -n "${SAVE_DIALOG_SHOT:-}" ] && { sleep 0.5; shot "$SAVE_DIALOG_SHOT"; SAVE_DIALOG_SHOT=; }
    type_into_dialog "$dialog" "$1"
    xdotool key Return
    wait_gone "$dialog" || fail "the save dialog did not close after Return"
}

# load PATH: Ctrl+L, the name typed into the open dialog.
load() {
    local dialog
    focus "$MAIN_WIN"
    xdotool key ctrl+l
    dialog=$(wait_window '^TXTファイルを選択$') || fail "Ctrl+L opened no dialog titled TXTファイルを選択"
    type_into_dialog "$dialog" "$1"
    xdotool key Return
    wait_gone "$dialog" || fail "the open dialog did not close after Return"
}
