#!/usr/bin/env bash
# The board as a user meets it: started in an X server of its own, driven
# only with real pointer and key events (xdotool), read only from outside
# (screenshots, the files it writes, its settings file).
#   journeys.sh KORVANTE_EXECUTABLE ARTIFACTS_FOLDER
set -euo pipefail

KORVANTE=${1:?usage: journeys.sh KORVANTE ARTIFACTS}
ARTIFACTS=${2:?usage: journeys.sh KORVANTE ARTIFACTS}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/lib.sh"
source "$HERE/plays.sh"
PLAYS="$SCRATCH/plays"
mkdir -p "$PLAYS"

# facing_line TEAM LEFT TOP up|down: the white direction line, 2 pixels wide
# in columns 11 and 12, from the centre to the rim; the other half is the
# disc's colour.
facing_line() {
    local colour=$BLACK x y row col white_rows disc_rows
    [ "$1" = red ] && colour=$RED
    x=$(($2 / 15)) y=$(($3 / 15))
    if [ "$4" = up ]; then white_rows="1 6 11"; disc_rows="12 17 22"; else white_rows="12 17 22"; disc_rows="1 6 11"; fi
    for col in 11 12; do
        for row in $white_rows; do is_pixel $((x + col)) $((y + row)) $WHITE || return 1; done
        for row in $disc_rows; do is_pixel $((x + col)) $((y + row)) "$colour" || return 1; done
    done
    # The disc itself, beside the line.
    is_pixel $((x + 6)) $((y + 12)) "$colour"
}

startup_lineup_shown() {
    local k
    for k in 1 2 3 4 5; do
        player_at red "${RED_X[k]}" "${RED_Y[k]}" 6 || return 1
        player_at blk "${BLK_X[k]}" "${BLK_Y[k]}" 0 || return 1
    done
    image_at $BALL_X $BALL_Y "$IMAGES/ball.png"
}

# A 3-pixel black band along client row Y (pixels), white above and below.
hline_at() { # Y X...
    local y=$1 x
    shift
    for x in "$@"; do
        is_pixel "$x" $((y - 1)) $BLACK && is_pixel "$x" "$y" $BLACK && is_pixel "$x" $((y + 1)) $BLACK || return 1
        is_pixel "$x" $((y - 2)) $WHITE && is_pixel "$x" $((y + 2)) $WHITE || return 1
    done
}

# The comment box: panel 6360,120 + 240,3960 twips, 5295 x 3015.
COMMENT_X=$(((6360 + 240) / 15 + 150))
COMMENT_Y=$(((120 + 3960) / 15 + 60))

type_comment() { # TEXT: replaces the whole comment
    click_client $COMMENT_X $COMMENT_Y
    park_pointer
    focus "$MAIN_WIN"
    xdotool key ctrl+Home ctrl+shift+End
    xdotool type --delay 15 "$1"
}

start_x

# --- 1. Start-up picture -----------------------------------------------------
note "journey 1: start-up picture"
start_program "$KORVANTE"
[ "$(window_title "$MAIN_WIN")" = "$CAPTION" ] || fail "the window caption is '$(window_title "$MAIN_WIN")'"
park_pointer
poll "start-up line-up" startup_lineup_shown
shot startup
# Top end line y=360 from x 480 to 5520; bottom end line y=9960.
hline_at 24 34 100 250 280 360 366 || fail "top end line: $LAST_WHY"
hline_at 664 34 100 250 280 360 366 || fail "bottom end line: $LAST_WHY"
# Centre line y=5040 from x 360 to 5640, beyond both side lines.
hline_at 336 24 28 100 300 372 376 || fail "centre line: $LAST_WHY"
is_pixel 20 336 $WHITE && is_pixel 380 336 $WHITE || fail "centre line runs too far: $LAST_WHY"
for k in 1 2 3 4 5; do
    facing_line red "${RED_X[k]}" "${RED_Y[k]}" down || fail "red $k does not point down: $LAST_WHY"
    facing_line blk "${BLK_X[k]}" "${BLK_Y[k]}" up || fail "black $k does not point up: $LAST_WHY"
done
startup_lineup_shown || fail "start-up line-up: $LAST_WHY"
echo "PASS journey 1: court lines, ten markers with their facings, labels and the ball at their start-up places"

# --- 2. Drag, turn, comment, save --------------------------------------------
note "journey 2: drag red 3, turn black 1 twice, comment, save"
# Grabbed at its middle, moved by -150, +60 pixels.
R3X=$((RED_X[3] - 150 * 15))
R3Y=$((RED_Y[3] + 60 * 15))
drag_client $((RED_X[3] / 15 + 12)) $((RED_Y[3] / 15 + 12)) $((RED_X[3] / 15 + 12 - 150)) $((RED_Y[3] / 15 + 12 + 60))
park_pointer
red3_moved() { player_at red $R3X $R3Y 6 && is_pixel $((RED_X[3] / 15 + 12)) $((RED_Y[3] / 15 + 12)) $WHITE; }
poll "red 3 dropped at $R3X,$R3Y" red3_moved
# Black 1's number label: 9 x 12 pixels at left + 340, top + 280.
LABEL_X=$(((BLK_X[1] + 340) / 15 + 4))
LABEL_Y=$(((BLK_Y[1] + 280) / 15 + 6))
click_client $LABEL_X $LABEL_Y
park_pointer
poll "black 1 turned once" player_at blk "${BLK_X[1]}" "${BLK_Y[1]}" 1
click_client $LABEL_X $LABEL_Y
park_pointer
poll "black 1 turned twice" player_at blk "${BLK_X[1]}" "${BLK_Y[1]}" 2
COMMENT='Fast break, 3 cuts left'
type_comment "$COMMENT"
shot edited
SAVE_DIALOG_SHOT=save-dialog
save_as "$PLAYS/edited"   # the command adds .txt
wait_file "$PLAYS/edited.txt"
startup_play "$PLAYS/edited.txt" \
    "$(lineup RED_X RED_Y 6 3 $R3X $R3Y 6)" \
    "$(lineup BLK_X BLK_Y 0 1 "${BLK_X[1]}" "${BLK_Y[1]}" 2)" \
    "$COMMENT" >"$SCRATCH/expected-edited.txt"
same_file "$SCRATCH/expected-edited.txt" "$PLAYS/edited.txt" "the saved play is not the edited start-up play"
quit_program
echo "PASS journey 2: drag, two turns and a comment saved through the save dialog as the expected 259 lines"

# --- 3. Load, sweep the frames, save again -----------------------------------
note "journey 3: load, sweep the scroll bar, save under another name"
start_program "$KORVANTE"
park_pointer
load "$PLAYS/edited.txt"
loaded_frame1() { player_at red $R3X $R3Y 6 && player_at blk "${BLK_X[1]}" "${BLK_Y[1]}" 2; }
startup_frame() { player_at red "${RED_X[3]}" "${RED_Y[3]}" 6 && player_at blk "${BLK_X[1]}" "${BLK_Y[1]}" 0; }
poll "the loaded frame 1 is shown" loaded_frame1
shot loaded
# The scroll bar: panel 6360,120 + 240,1935 twips, 5175 x 375.
SB_X=$(((6360 + 240) / 15))
SB_Y=$(((120 + 1935) / 15 + 12))
SB_W=$((5175 / 15))
click_client $((SB_X + SB_W - 6)) $SB_Y   # right arrow: frame 2
park_pointer
poll "frame 2 shows the start-up line-up" startup_frame
click_client $((SB_X + 6)) $SB_Y          # left arrow: frame 1
park_pointer
poll "back at frame 1" loaded_frame1
# The thumb, at frame 1 just right of the left arrow, swept to the far end
# and back while held.
xdotool mousemove $((CX + SB_X + 26)) $((CY + SB_Y)) mousedown 1
for x in 60 120 200 300 $((SB_W + 40)); do xdotool mousemove $((CX + SB_X + x)) $((CY + SB_Y)); sleep 0.05; done
poll "frame 255 while sweeping" startup_frame
for x in 200 100 30 -40; do xdotool mousemove $((CX + SB_X + x)) $((CY + SB_Y)); sleep 0.05; done
poll "frame 1 again while sweeping" loaded_frame1
xdotool mouseup 1
park_pointer
poll "frame 1 after the sweep" loaded_frame1
save_as "$PLAYS/swept.txt"
wait_file "$PLAYS/swept.txt"
[ "$(head -n1 "$PLAYS/swept.txt")" = "\"$PLAYS/swept.txt\""$'\r' ] || fail "line 1 of swept.txt is $(head -n1 "$PLAYS/swept.txt")"
same_file <(tail -n +2 "$PLAYS/edited.txt") <(tail -n +2 "$PLAYS/swept.txt") "swept.txt differs from edited.txt beyond line 1"
echo "PASS journey 3: the loaded play is drawn, frames 2 and 255 shown by arrows and thumb, saved again unchanged"

# --- 4. A file that is not a data file ---------------------------------------
note "journey 4: load a PNG"
convert -size 16x16 xc:orange "$SCRATCH/not-a-play.png"
load "$SCRATCH/not-a-play.png"
MSG=$(wait_window '^KORVANTE$') || fail "no message captioned KORVANTE after loading a PNG"
shot message
program_alive || fail "the program ended on loading a PNG"
focus "$MSG"
xdotool key Return
wait_gone "$MSG" || fail "Return did not dismiss the message"
program_alive || fail "the program ended after the message"
poll "the loaded play is still shown" loaded_frame1
save_as "$PLAYS/after-png.txt"
wait_file "$PLAYS/after-png.txt"
same_file <(tail -n +2 "$PLAYS/edited.txt") <(tail -n +2 "$PLAYS/after-png.txt") "after the failed load the saved play is not the one loaded before"
echo "PASS journey 4: a PNG gives a KORVANTE message, the program runs on and saves the play it had"

# --- 5. Ctrl+C in the comment box clears the frame ---------------------------
note "journey 5: Ctrl+C in the comment box"
KNOWN="clipboard before the test $$"
printf '%s' "$KNOWN" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
PIDS+=("$!")
deadline=$((SECONDS + POLL_TIMEOUT))
until [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$KNOWN" ]; do
    [ $SECONDS -lt $deadline ] || fail "could not put a text on the clipboard"
    sleep 0.1
done
type_comment 'do not copy me'
xdotool key ctrl+Home ctrl+shift+End ctrl+c
poll "Ctrl+C restored the start-up line-up in frame 1" startup_frame
shot cleared
CLIP=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
[ "$CLIP" = "$KNOWN" ] || fail "Ctrl+C in the comment box changed the clipboard to '$CLIP'"
save_as "$PLAYS/cleared.txt"
wait_file "$PLAYS/cleared.txt"
startup_play "$PLAYS/cleared.txt" "" "" "COMMENTS 0" >"$SCRATCH/expected-cleared.txt"
same_file "$SCRATCH/expected-cleared.txt" "$PLAYS/cleared.txt" "after Ctrl+C frame 1 is not the start-up line-up with COMMENTS 0"
echo "PASS journey 5: Ctrl+C cleared frame 1 and left the clipboard alone"

# --- The tips window writes its setting --------------------------------------
note "tips window and its setting"
SETTINGS="$SCRATCH/home/.config/korvante.conf"
setting() { # the value of Show Tips at Startup in [Options], if any
    [ -f "$SETTINGS" ] || return 0
    awk -F= '/^\[/ { s = $0; next } s == "[Options]" && $1 == "Show%20Tips%20at%20Startup" { print $2 }' "$SETTINGS" | tr -d '\r'
}
[ -z "$(setting)" ] || fail "the setting exists before the tips window opened: $(setting)"
focus "$MAIN_WIN"
xdotool key ctrl+h
TIPS=$(wait_window '^ﾜﾝﾎﾟｲﾝﾄ$') || fail "Ctrl+H opened no tips window"
shot tips
focus "$TIPS"
xdotool key Return
wait_gone "$TIPS" || fail "Return did not close the tips window"
deadline=$((SECONDS + POLL_TIMEOUT))
until [ "$(setting)" = 1 ]; do
    [ $SECONDS -lt $deadline ] || fail "the settings file $SETTINGS does not hold Show Tips at Startup=1: $(cat "$SETTINGS" 2>/dev/null)"
    sleep 0.1
done
cp "$SETTINGS" "$ARTIFACTS/"
quit_program
echo "PASS tips: the tips window opened and closed, the setting reads 1"

# --- 6. Undo, redo, and a killed run brought back ------------------------------
note "journey 6: drag, Ctrl+Z, Ctrl+Y; Ctrl+C in the comment box, Ctrl+Z; kill -9, start again, Ctrl+R"
start_program "$KORVANTE"
park_pointer
COMMENT6='journey six'
type_comment "$COMMENT6"
R4X=$((RED_X[4] - 100 * 15))
R4Y=$((RED_Y[4] + 40 * 15))
drag_client $((RED_X[4] / 15 + 12)) $((RED_Y[4] / 15 + 12)) $((RED_X[4] / 15 + 12 - 100)) $((RED_Y[4] / 15 + 12 + 40))
park_pointer
red4_moved() { player_at red $R4X $R4Y 6 && is_pixel $((RED_X[4] / 15 + 12)) $((RED_Y[4] / 15 + 12)) $WHITE; }
red4_home() { player_at red "${RED_X[4]}" "${RED_Y[4]}" 6 && is_pixel $((R4X / 15 + 12)) $((R4Y / 15 + 12)) $WHITE; }
poll "red 4 dropped at $R4X,$R4Y" red4_moved
focus "$MAIN_WIN"
xdotool key ctrl+z
poll "Ctrl+Z took red 4 back" red4_home
xdotool key ctrl+y
poll "Ctrl+Y dropped red 4 again" red4_moved
click_client $COMMENT_X $COMMENT_Y
park_pointer
focus "$MAIN_WIN"
xdotool key ctrl+c
poll "Ctrl+C in the comment box cleared frame 1" red4_home
xdotool key ctrl+z
poll "Ctrl+Z in the comment box brought frame 1 back" red4_moved
# Written within two seconds of the last change, marked unsaved.
# Its name adds a random part to the pid.
STATE_GLOB="$SCRATCH/home/.local/share/korvante/play-$PROGRAM_PID-*.state"
deadline=$((SECONDS + POLL_TIMEOUT))
until STATE=$(ls $STATE_GLOB 2>/dev/null | head -n 1) && [ -f "$STATE" ] && grep -qx 'unsaved=1' "$STATE"; do
    [ $SECONDS -lt $deadline ] || fail "no recovery file marked unsaved at $STATE_GLOB"
    sleep 0.2
done
sleep 2.5   # past the last write's two seconds
cp "$STATE" "$ARTIFACTS/"
kill -9 "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
program_alive && fail "kill -9 did not end the program"
start_program "$KORVANTE"
park_pointer
poll "the fresh run shows the start-up line-up" red4_home
focus "$MAIN_WIN"
xdotool key ctrl+r
poll "Ctrl+R brought back the killed run's frame 1" red4_moved
shot restored
save_as "$PLAYS/restored.txt"
wait_file "$PLAYS/restored.txt"
startup_play "$PLAYS/restored.txt" "$(lineup RED_X RED_Y 6 4 $R4X $R4Y 6)" "" "$COMMENT6" >"$SCRATCH/expected-restored.txt"
same_file "$SCRATCH/expected-restored.txt" "$PLAYS/restored.txt" "the restored play is not the killed run's"
quit_program
echo "PASS journey 6: undo and redo of a drag and of Ctrl+C, and a killed run's play restored by Ctrl+R and saved"

# --- Playback: F5 from the keyboard ------------------------------------------
note "playback: F5 plays a loaded 4-frame play, the marker glides, the board ends at the last frame"
# Red 1 crosses the court and back along y = 4200 twips (clear of the other
# markers and of the court's lines), then stops in the middle, turned to 9.
PB_Y=4200
PB_X=(- 600 5400 600 3000)
PB_ROT=(- 6 6 6 9)
PB_PLAY="$PLAYS/glide.txt"
{
    printf '"%s"\r\n"Ball"\r\n' "$PB_PLAY"
    printf '"No.1","No.2","No.3","No.4","No.5"\r\n%.0s' 1 2
    blk=$(lineup BLK_X BLK_Y 0)
    for n in 1 2 3 4; do
        record "$n" $BALL_X $BALL_Y "$(lineup RED_X RED_Y 6 1 "${PB_X[n]}" $PB_Y "${PB_ROT[n]}")" "$blk" "PLAY $n"
    done
    for n in $(seq 5 255); do
        record "$n" $BALL_X $BALL_Y "$(lineup RED_X RED_Y 6)" "$blk" "COMMENTS $n"
    done
} >"$PB_PLAY"
start_program "$KORVANTE"
park_pointer
load "$PB_PLAY"
poll "the loaded frame 1 is shown" player_at red "${PB_X[1]}" $PB_Y 6
# The last frame as the scroll bar shows it, for the end of the playback.
SB_X=$(((6360 + 240) / 15))
SB_Y=$(((120 + 1935) / 15 + 12))
SB_W=$((5175 / 15))
for _ in 1 2 3; do click_client $((SB_X + SB_W - 6)) $SB_Y; done
park_pointer
poll "frame 4 shown by the arrows" player_at red "${PB_X[4]}" $PB_Y 9
sleep 0.3
shot playback-frame4
client_crop() { convert "$1" -crop "${CLIENT_W}x${CLIENT_H}+$CX+$CY" +repage "png24:$2"; }
client_crop "$SHOT_PNG" "$SCRATCH/frame4.png"
for _ in 1 2 3; do click_client $((SB_X + 6)) $SB_Y; done
park_pointer
poll "back at frame 1" player_at red "${PB_X[1]}" $PB_Y 6
sleep 0.3

# Screenshots as fast as they come while red 1 goes from 600 to 5400 and
# back (two seconds); read afterwards, so that reading costs no moments.
focus "$MAIN_WIN"
xdotool key F5
PB_T0=$SECONDS
for k in $(seq -w 1 12); do
    import -window root "$SCRATCH/glide-$k.png"
done
# Red 1's row through its centre: between its two places it shows red there,
# and neither place shows its disc.
PB_ROW=$((PB_Y / 15 + 12))
between_shot=
for png in "$SCRATCH"/glide-*.png; do
    SHOT_PNG=$png
    SHOT_RGB="$SCRATCH/glide.rgb"
    convert "$SHOT_PNG" -depth 8 "rgb:$SHOT_RGB"
    start=$(client_pixel $((PB_X[1] / 15 + 12)) $PB_ROW)
    end=$(client_pixel $((PB_X[2] / 15 + 12)) $PB_ROW)
    ink=$(count_ink $((PB_X[1] / 15 + 30)) $((PB_ROW - 8)) $(((PB_X[2] - PB_X[1]) / 15 - 36)) 16 red)
    if [ "$start" != "$RED" ] && [ "$end" != "$RED" ] && [ "$ink" -ge 100 ]; then
        between_shot=$png
        break
    fi
done
[ -n "$between_shot" ] || fail "no screenshot during the playback shows red 1 between x ${PB_X[1]} and ${PB_X[2]} (see $SCRATCH)"
cp "$between_shot" "$ARTIFACTS/playback-midway.png"
note "red 1 between its places in $(basename "$between_shot"), $ink red pixels on its row"

# Three moves of a second each: the board then shows frame 4 as the scroll
# bar showed it, pixel for pixel (the markers, the number box, the comment,
# the thumb).
ended() {
    local ae
    client_crop "$SHOT_PNG" "$SCRATCH/ended.png"
    ae=$(compare -metric AE "$SCRATCH/frame4.png" "$SCRATCH/ended.png" null: 2>&1) || true
    [ "$ae" = 0 ] && return 0
    LAST_WHY="$ae pixels of the client area differ from frame 4 as the scroll bar showed it"
    return 1
}
poll "the board shows frame 4 after the playback" ended
[ $((SECONDS - PB_T0)) -ge 2 ] || fail "the playback of three moves of a second ended after $((SECONDS - PB_T0)) s"
shot playback-ended
player_at red "${PB_X[4]}" $PB_Y 9 || fail "after the playback: $LAST_WHY"
quit_program
echo "PASS playback: F5 glided red 1 between its places and ended on frame 4, as the scroll bar shows it"

# --- SIGTERM: the board keeps its recovery file, then quits -------------------
# A comment typed and, before the two seconds after which the board keeps a
# copy, SIGTERM (a logout, a shutdown): the board ends with status 1 through
# its own loop, and the copy holds the comment.
start_program "$KORVANTE"
type_comment 'KEPT ON SIGTERM'
kill -TERM "$PROGRAM_PID"
status=0
wait "$PROGRAM_PID" || status=$?
[ "$status" = 1 ] || fail "after SIGTERM the board ended with status $status, not 1: $(tail -n 3 "$SCRATCH/program.log")"
grep -lq 'KEPT ON SIGTERM' "$SCRATCH"/home/.local/share/korvante/*.txt 2>/dev/null \
    || fail "after SIGTERM no recovery file holds the comment typed just before"
echo "PASS SIGTERM: the board kept the comment typed just before in its recovery file and ended with status 1"

# --- SIGTERM or Ctrl+C during a menu export: nothing half-written -------------
# A long video of a play that moves in every frame, started from the File
# menu; SIGTERM or SIGINT (Ctrl+C in the terminal that started the board) once
# its temporary is there: the board says the export stopped, ends with status
# 1, and leaves neither the video nor its temporary.
LONG="$PLAYS/long.txt"
{
    printf '"%s"\r\n"Ball"\r\n' "$LONG"
    printf '"No.1","No.2","No.3","No.4","No.5"\r\n%.0s' 1 2
    for n in $(seq 1 255); do
        record "$n" $BALL_X $BALL_Y "$(lineup RED_X RED_Y 6 1 $((3000 + (n % 2) * 2000)) 1080 6)" \
            "$(lineup BLK_X BLK_Y 0)" "COMMENTS $n"
    done
} >"$LONG"
printf '#!/bin/sh\nexec "%s" "%s"\n' "$KORVANTE" "$LONG" >"$SCRATCH/board-with-long-play"
chmod +x "$SCRATCH/board-with-long-play"
running() {   # a process that ended but is not waited for yet is a zombie
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [ "${state#Z}" = "$state" ]
}
for sig in TERM INT; do
    OUT="$SCRATCH/exports"
    mkdir -p "$OUT"
    log_from=$(($(wc -l <"$SCRATCH/program.log") + 1))
    start_program "$SCRATCH/board-with-long-play"
    sleep 0.5   # the play loaded
    focus "$MAIN_WIN"
    xdotool mousemove $((CX + 20)) $((CY - MENU_H / 2)) click 1
    sleep 0.3
    xdotool key e
    sleep 0.3
    xdotool key v
    dialog=$(other_window "$MAIN_WIN") || fail "the video item opened no dialog"
    focus "$dialog"
    xdotool key Return
    wait_gone "$dialog" || fail "Return did not accept the video dialog"
    dialog=$(other_window "$MAIN_WIN") || fail "the video dialog led to no save dialog"
    type_into_dialog "$dialog" "$OUT/long.mp4"
    xdotool key Return
    deadline=$((SECONDS + POLL_TIMEOUT))
    until ls -A "$OUT" | grep -q 'korvante-.*\.tmp$'; do
        [ $SECONDS -lt $deadline ] || fail "no export's temporary appeared in $OUT ($(ls -A "$OUT"))"
        sleep 0.1
    done
    kill -"$sig" "$PROGRAM_PID"
    deadline=$((SECONDS + POLL_TIMEOUT))
    while running "$PROGRAM_PID" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    running "$PROGRAM_PID" && fail "SIG$sig during an export did not end the board"
    status=0
    wait "$PROGRAM_PID" || status=$?
    [ "$status" = 1 ] || fail "SIG$sig during an export ended the board with status $status, not 1"
    tail -n +"$log_from" "$SCRATCH/program.log" | grep -q '書き出しを中止しました' || fail "the board did not say the export stopped: $(tail -n 3 "$SCRATCH/program.log")"
    [ -z "$(ls -A "$OUT")" ] || fail "SIG$sig during an export left $(ls -A "$OUT")"
    echo "PASS SIG$sig during an export: the board said it stopped, ended with status 1 and left nothing"
done

# --- The 表示 menu: F6 and F7 draw over the court only ------------------------
# The playback play at frame 2: red 1 came from 600 and runs back; with F6
# its arrow and with F7 its place in frame 1 show over the court, the panel
# stays as it was, and both off again give the board's own picture.
start_program "$KORVANTE"
park_pointer
load "$PB_PLAY"
poll "the loaded frame 1 is shown" player_at red "${PB_X[1]}" $PB_Y 6
click_client $((SB_X + SB_W - 6)) $SB_Y
park_pointer
poll "frame 2 shown by the arrow" player_at red "${PB_X[2]}" $PB_Y "${PB_ROT[2]}"
sleep 0.3
view_shot() { # NAME: the client area, its court and its panel
    shot "view-$1"
    client_crop "$SHOT_PNG" "$SCRATCH/view-$1.png"
    convert "$SCRATCH/view-$1.png" -crop 424x690+0+0 +repage "png24:$SCRATCH/view-$1-court.png"
    convert "$SCRATCH/view-$1.png" -crop $((CLIENT_W - 424))x690+424+0 +repage "png24:$SCRATCH/view-$1-panel.png"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
view_shot off
focus "$MAIN_WIN"
xdotool key F6 F7
sleep 0.5
view_shot on
ae=$(differing "$SCRATCH/view-off-court.png" "$SCRATCH/view-on-court.png")
[ "$ae" != 0 ] || fail "F6 and F7 changed nothing over the court"
ae_panel=$(differing "$SCRATCH/view-off-panel.png" "$SCRATCH/view-on-panel.png")
[ "$ae_panel" = 0 ] || fail "F6 and F7 changed $ae_panel pixels beside the court"
xdotool key F6 F7
sleep 0.5
view_shot again
ae_again=$(differing "$SCRATCH/view-off.png" "$SCRATCH/view-again.png")
[ "$ae_again" = 0 ] || fail "with F6 and F7 off again $ae_again pixels differ from the board before"
quit_program
echo "PASS view menu: F6 and F7 drew $ae pixels over the court and none beside it; off again, the board as before"
