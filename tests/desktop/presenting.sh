#!/usr/bin/env bash
# Presenting a play as a coach does, driven with real keys and the pointer
# (xdotool) and read only from screenshots and the files written:
#   presenting.sh KORVANTE ARTIFACTS one   # a 1920x1080 screen
#   presenting.sh KORVANTE ARTIFACTS two   # the board's 1280x1024 screen and the team's 1920x1080 one
set -euo pipefail

KORVANTE=${1:?usage: presenting.sh KORVANTE ARTIFACTS one|two}
ARTIFACTS=${2:?usage: presenting.sh KORVANTE ARTIFACTS one|two}
MODE=${3:-one}
HERE=$(cd "$(dirname "$0")" && pwd)
if [ "$MODE" = two ]; then
    SECOND_SCREEN=1920x1080
else
    SCREEN_W=1920 SCREEN_H=1080
fi
source "$HERE/lib.sh"

rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS" "$SCRATCH/plays" "$SCRATCH/before" "$SCRATCH/after"
PLAY="$SCRATCH/plays/giveandgo.txt"

# A give and go in four frames: red 1 cuts to the basket, the ball goes to
# red 2 and back; frames 5 to 255 are the start-up line-up, so L = 4.
lineup_red='5760,1080,6,5760,1680,6,5760,2280,6,5760,2880,6,5760,3480,6'
lineup_blk='5760,6360,0,5760,6960,0,5760,7560,0,5760,8160,0,5760,8760,0'
others='1200,2400,6,4600,2400,6,800,3900,6,5000,3900,6'
defence='1400,2800,0,4400,2800,0,1100,3600,0,4700,3600,0'
{
    printf '"%s"\r\n"Ball"\r\n' "$PLAY"
    printf '"No.1","No.2","No.3","No.4","No.5"\r\n%.0s' 1 2
    printf '1,3100,1500,2900,1400,6,%s,2900,2000,0,%s,"1番がトップでボールを持つ"\r\n' $others $defence
    printf '2,1400,2500,2600,1900,4,%s,2700,2300,1,%s,"2番へパス、1番はゴールへカット"\r\n' $others $defence
    printf '3,2600,3500,2500,3600,6,%s,2600,3300,0,%s,"2番から1番へリターンパス"\r\n' $others $defence
    printf '4,2950,4500,2800,4400,6,%s,2750,3900,0,%s,"1番がレイアップ"\r\n' $others $defence
    for n in $(seq 5 255); do
        printf '%s,5880,4920,%s,%s,"COMMENTS %s"\r\n' "$n" "$lineup_red" "$lineup_blk" "$n"
    done
} | iconv -f UTF-8 -t CP932 >"$PLAY"

# save_play PATH: Ctrl+S and the name typed into the save dialog.
save_play() {
    focus "$MAIN_WIN"
    xdotool key ctrl+s
    local dialog
    dialog=$(other_window "$MAIN_WIN") || fail "Ctrl+S opened no save dialog"
    type_into_dialog "$dialog" "$1"
    xdotool key Return
    wait_gone "$dialog" || fail "the save dialog did not close"
    local deadline=$((SECONDS + POLL_TIMEOUT))
    until [ -f "$1" ] && [ "$(wc -l <"$1")" -eq 259 ]; do
        [ $SECONDS -lt $deadline ] || fail "no play of 259 lines at $1"
        sleep 0.1
    done
}

# screen_shot SCREEN FILE: the whole of X screen 0 or 1.
screen_shot() { import -display "${DISPLAY%.*}.$1" -window root "$2"; }
differ() { # A B: how many pixels differ
    compare -metric AE "$1" "$2" null: 2>&1 || true
}
# settled SCREEN NAME: waits until two screenshots a glide apart agree.
settled() {
    local deadline=$((SECONDS + POLL_TIMEOUT))
    screen_shot "$1" "$SCRATCH/settle-a.png"
    while :; do
        sleep 0.4
        screen_shot "$1" "$SCRATCH/settle-b.png"
        [ "$(differ "$SCRATCH/settle-a.png" "$SCRATCH/settle-b.png")" = 0 ] && break
        [ $SECONDS -lt $deadline ] || fail "the screen does not come to rest"
        mv "$SCRATCH/settle-b.png" "$SCRATCH/settle-a.png"
    done
    cp "$SCRATCH/settle-b.png" "$ARTIFACTS/$2.png"
}
# The part of the client area a playback or presenting may change.
client_crop() { convert "$1" -crop "${CLIENT_W}x${CLIENT_H}+$CX+$CY" +repage "png24:$2"; }
# red_ink PNG X Y W H: pixels of the pen's red in that part of the picture.
red_ink() {
    convert "$1" -crop "${4}x${5}+$2+$3" +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $3 > 200 && $4 < 60 && $5 < 80 { n++ } END { print n + 0 }'
}

start_x
start_program "$KORVANTE" "$PLAY"
park_pointer
HOME_DIR="$SCRATCH/home"
sleep 1
# Saved under the same name elsewhere: the title, giveandgo, stays.
save_play "$SCRATCH/before/giveandgo.txt"

# The board at frame 3, as the scroll bar's arrow shows it, for the end.
SB_X=$(((6360 + 240) / 15 + CX + 5175 / 15 - 6))
SB_Y=$(((120 + 1935) / 15 + 12 + CY))
for _ in 1 2; do xdotool mousemove $SB_X $SB_Y click 1; done
park_pointer
sleep 0.5
shot board-frame3
client_crop "$SHOT_PNG" "$SCRATCH/board-frame3.png"
SB_LEFT=$(((6360 + 240) / 15 + CX + 6))
for _ in 1 2; do xdotool mousemove $SB_LEFT $SB_Y click 1; done
park_pointer
sleep 0.5

note "F11 at frame 1"
focus "$MAIN_WIN"
xdotool key F11
TEAM=$(wait_window '^プレゼンテーション$') || fail "F11 opened no presenting window"
if [ "$MODE" = two ]; then
    COACH=$(wait_window '^発表者ビュー$') || fail "no presenter's view on the second screen"
    KEYS_TO=$COACH
    TEAM_SCREEN=1
    xdotool search --screen 1 --pid "$PROGRAM_PID" | grep -qx "$TEAM" || fail "the presenting window is not on the team's screen"
    xdotool search --screen 0 --pid "$PROGRAM_PID" | grep -qx "$COACH" || fail "the presenter's view is not on the board's screen"
else
    KEYS_TO=$TEAM
    TEAM_SCREEN=0
    window_named '^発表者ビュー$' >/dev/null && fail "a presenter's view on one screen"
fi
eval "$(xdotool getwindowgeometry --shell "$TEAM")"
[ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] ||
    fail "the presenting window is ${WIDTH}x${HEIGHT}+$X+$Y, not the whole 1920x1080 screen"
settled $TEAM_SCREEN presenting-frame1

note "→: a glide to frame 2, caught midway"
focus "$KEYS_TO"
xdotool key Right
for k in $(seq -w 1 10); do screen_shot $TEAM_SCREEN "$SCRATCH/glide-$k.png"; done
settled $TEAM_SCREEN presenting-frame2
midway=
for png in "$SCRATCH"/glide-*.png; do
    if [ "$(differ "$png" "$ARTIFACTS/presenting-frame1.png")" != 0 ] && [ "$(differ "$png" "$ARTIFACTS/presenting-frame2.png")" != 0 ]; then
        midway=$png
        break
    fi
done
[ -n "$midway" ] || fail "no screenshot during the glide differs from both frames (see $SCRATCH)"
cp "$midway" "$ARTIFACTS/presenting-midway.png"
[ "$(differ "$ARTIFACTS/presenting-frame1.png" "$ARTIFACTS/presenting-frame2.png")" != 0 ] || fail "→ did not change the picture"

note "→ twice more (the second in the other window on two screens), ← once"
focus "$KEYS_TO"
xdotool key Right
settled $TEAM_SCREEN presenting-frame3
[ "$MODE" = two ] && focus "$TEAM"
xdotool key Right
settled $TEAM_SCREEN presenting-frame4
[ "$(differ "$ARTIFACTS/presenting-frame3.png" "$ARTIFACTS/presenting-frame4.png")" != 0 ] || fail "the last → did not change the picture"
focus "$KEYS_TO"
xdotool key Left
settled $TEAM_SCREEN presenting-back-to-3
[ "$(differ "$ARTIFACTS/presenting-frame3.png" "$ARTIFACTS/presenting-back-to-3.png")" = 0 ] || fail "← did not bring frame 3 back"

note "a pen stroke on the court, then S"
# On two screens the pointer goes to the team's screen to draw there.
move() { xdotool mousemove --screen $TEAM_SCREEN "$@"; }
# A circle on the court, left of the middle.
INK_AREA="150 250 340 300"
before_ink=$(red_ink "$ARTIFACTS/presenting-back-to-3.png" $INK_AREA)
move 470 400 mousedown 1
for step in $(seq 1 24); do
    move $((320 + $(awk -v s=$step 'BEGIN { printf "%d", 150 * cos(s / 24 * 6.2832) }'))) \
        $((400 + $(awk -v s=$step 'BEGIN { printf "%d", 130 * sin(s / 24 * 6.2832) }')))
done
xdotool mouseup 1
settled $TEAM_SCREEN presenting-pen
after_ink=$(red_ink "$ARTIFACTS/presenting-pen.png" $INK_AREA)
[ $((after_ink - before_ink)) -ge 500 ] || fail "the stroke left $((after_ink - before_ink)) red pixels"
focus "$KEYS_TO"
xdotool key s
saved="$HOME_DIR/Documents/giveandgo_フレーム3.png"
deadline=$((SECONDS + POLL_TIMEOUT))
until [ -f "$saved" ]; do [ $SECONDS -lt $deadline ] || fail "S saved nothing at $saved: $(find "$HOME_DIR" -name "*.png")"; sleep 0.1; done
sleep 0.3
[ "$(identify -format '%w %h' "$saved")" = "1920 1080" ] || fail "the saved screen is $(identify -format '%w %h' "$saved")"
[ "$(red_ink "$saved" $INK_AREA)" -ge $((before_ink + 500)) ] || fail "the saved screen lacks the stroke"
cp "$saved" "$ARTIFACTS/saved-screen.png"
if [ "$MODE" = two ]; then screen_shot 0 "$ARTIFACTS/presenter-view.png"; fi

note "Esc: the board shows frame 3, the play unchanged"
focus "$KEYS_TO"
xdotool key Escape
wait_gone "$TEAM" || fail "Esc left the presenting window"
[ "$MODE" = two ] && { wait_gone "$COACH" || fail "Esc left the presenter's view"; }
park_pointer
ended() {
    local ae
    client_crop "$SHOT_PNG" "$SCRATCH/ended.png"
    ae=$(differ "$SCRATCH/board-frame3.png" "$SCRATCH/ended.png")
    [ "$ae" = 0 ] && return 0
    LAST_WHY="$ae pixels of the client area differ from frame 3 as the scroll bar showed it"
    return 1
}
poll "the board shows frame 3" ended
save_play "$SCRATCH/after/giveandgo.txt"
cmp -s <(tail -n +2 "$SCRATCH/before/giveandgo.txt") <(tail -n +2 "$SCRATCH/after/giveandgo.txt") ||
    fail "the play saved after presenting differs from the one saved before"
quit_program
echo "PASS presenting on $MODE screen(s): F11, → three times, ← once, a stroke, S, Esc on frame 3, the play unchanged"
