#!/usr/bin/env bash
# Making a play with the board's additions, as a user would, in an X server
# of its own: a rubber band round the red players, a group drag undone and
# redone in one step each, and the strip's "+" continuing the play; the
# saved file read back.
#   authoring.sh KORVANTE_EXECUTABLE ARTIFACTS_FOLDER
set -euo pipefail

KORVANTE=${1:?usage: authoring.sh KORVANTE ARTIFACTS}
ARTIFACTS=${2:?usage: authoring.sh KORVANTE ARTIFACTS}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/lib.sh"
source "$HERE/plays.sh"
PLAYS="$SCRATCH/plays"
mkdir -p "$PLAYS"

reds_at() { # DX DY (twips): the five red players moved by it, facing down
    local k
    for k in 1 2 3 4 5; do
        player_at red $((RED_X[k] + $1)) $((RED_Y[k] + $2)) 6 || return 1
    done
}

start_x
start_program "$KORVANTE"

note "a rubber band from the empty court round the bench's red column, then a drag of red 3"
drag_client 360 60 420 280
drag_client $((RED_X[3] / 15 + 12)) $((RED_Y[3] / 15 + 12)) $((RED_X[3] / 15 + 12 - 150)) $((RED_Y[3] / 15 + 12 + 60))
park_pointer
poll "all five red players moved by -2250, +900" reds_at -2250 900
shot group-dragged

focus "$MAIN_WIN"
xdotool key ctrl+z
poll "one Ctrl+Z puts all five back" reds_at 0 0
focus "$MAIN_WIN"
xdotool key ctrl+y
poll "one Ctrl+Y moves all five again" reds_at -2250 900

note "the strip's + (its second tile) continues the play with a copy of frame 1"
# The strip: panel 6360,120 + 240,7080 twips. The play stays in the upper
# half, so its tiles show the half court: 156 pixels wide (146 high, the
# half court's shape) every 160 from x 2, below a 14-pixel number.
click_client $(((6360 + 240) / 15 + 160 + 2 + 78)) $(((120 + 7080) / 15 + 60))
park_pointer
shot continued
save_as "$PLAYS/continued"
wait_file "$PLAYS/continued.txt"
moved=""
for k in 1 2 3 4 5; do moved+="$((RED_X[k] - 2250)),$((RED_Y[k] + 900)),6,"; done
frame_fields() { sed -n "$(($1 + 4))p" "$PLAYS/continued.txt" | cut -d, -f4-18; }
[ "$(frame_fields 1)," = "$moved" ] || fail "frame 1 saved as $(frame_fields 1)"
[ "$(frame_fields 2)," = "$moved" ] || fail "frame 2 is not frame 1's copy: $(frame_fields 2)"
[ "$(frame_fields 3)" = "$(lineup RED_X RED_Y 6)" ] || fail "frame 3 is not the line-up: $(frame_fields 3)"
sed -n 6p "$PLAYS/continued.txt" | grep -q '"COMMENTS 1"' || fail "frame 2 does not carry frame 1's comment"
quit_program
echo "PASS authoring: a rubber band and a group drag, undone and redone in one step, and the strip's + saved as a copy of frame 1"
