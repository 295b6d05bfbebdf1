#!/usr/bin/env bash
# The program started as on a fresh system or in a container: an empty
# environment with no locale at all, with C.UTF-8, and with a UTF-8 locale
# that is not installed. In each it must show the same Japanese board, menu
# and messages, give its window a title that any window manager reads, open,
# save and load a play whose path holds Japanese characters, and keep its
# command line's promise of one line on standard error for a failure.
#   locales.sh KORVANTE_EXECUTABLE ARTIFACTS_FOLDER
set -euo pipefail

KORVANTE=${1:?usage: locales.sh KORVANTE ARTIFACTS}
ARTIFACTS=${2:?usage: locales.sh KORVANTE ARTIFACTS}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/lib.sh"
source "$HERE/plays.sh"
# Half-width katakana and kanji, as code page 932 holds them, and a space.
FOLDER="$SCRATCH/plays/作戦ﾉｰﾄ 第1章"
PLAY="$FOLDER/速攻 ﾌﾟﾚｰ.txt"
SAVED="$FOLDER/保存した作戦.txt"
NOT_A_PLAY="$FOLDER/画像.png"
mkdir -p "$FOLDER"

# The play on the command line: red 3 moved in frame 1. Line 1 names the
# file in code page 932, as the program writes it.
R3X=$((RED_X[3] - 2250))
R3Y=$((RED_Y[3] + 900))
startup_play "$PLAY" "$(lineup RED_X RED_Y 6 3 $R3X $R3Y 6)" "" "速攻の1" | iconv -f UTF-8 -t CP932 >"$PLAY"
convert -size 16x16 xc:orange "$NOT_A_PLAY"
loaded() { player_at red $R3X $R3Y 6 && is_pixel $((RED_X[3] / 15 + 12)) $((RED_Y[3] / 15 + 12)) $WHITE; }

# crop WINDOW NAME: the window as it is on the screen, as $ARTIFACTS/NAME.png.
crop() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    shot screen
    convert "$SHOT_PNG" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "png24:$ARTIFACTS/$2.png"
}

# same_picture NAME: the picture of this locale is the one of the first.
# Fontconfig takes its language from LANG even where that locale is not
# installed, and for Japanese it draws Latin letters in the Japanese font
# too: those pictures hold the same texts in other letters, kept for a look.
same_picture() {
    local ae
    [ "$LOCALE" = "$FIRST" ] && return 0
    [[ $LOCALE == ja_* ]] && return 0
    ae=$(compare -metric AE "$ARTIFACTS/$FIRST-$1.png" "$ARTIFACTS/$LOCALE-$1.png" null: 2>&1) || true
    [ "$ae" = 0 ] || fail "$LOCALE: the $1 differs from the one with LANG=$FIRST in $ae pixels (see $ARTIFACTS)"
}

# One line, as it stands in a file: the path in code page 932, quoted.
cp932_line() { printf '"%s"\r\n' "$1" | iconv -f UTF-8 -t CP932; }

# The command line in the same environments: a picture written to a
# Japanese path, and a failure said in exactly one line.
command_line() {
    local environment=(env -i) out="$FOLDER/書き出し $LOCALE.png" err="$SCRATCH/stderr"
    [ "$LOCALE" = none ] || environment+=(LANG="$LOCALE")
    "${environment[@]}" "$KORVANTE" --export "$out" --frame 1 "$PLAY" 2>"$err" ||
        fail "$LOCALE: the export to $out failed: $(cat "$err")"
    [ ! -s "$err" ] || fail "$LOCALE: the export wrote on standard error: $(cat "$err")"
    identify -format '%m %wx%h' "$out" | grep -qx 'PNG [0-9]*x[0-9]*' || fail "$LOCALE: $out is not a PNG picture"
    local missing="$FOLDER/無い作戦.txt"
    if "${environment[@]}" "$KORVANTE" --export "$FOLDER/出力.png" "$missing" 2>"$err"; then
        fail "$LOCALE: the export of a missing play succeeded"
    fi
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$LOCALE: a failed export said $(wc -l <"$err") lines: $(cat "$err")"
    grep -qF "$missing" "$err" || fail "$LOCALE: the failure does not name $missing intact: $(cat "$err")"
    [ ! -e "$FOLDER/出力.png" ] || fail "$LOCALE: a failed export left $FOLDER/出力.png"
    cp "$err" "$ARTIFACTS/$LOCALE-export-failure.txt"
    if "${environment[@]}" "$KORVANTE" --frames 1-x 2>"$err" >/dev/null; then fail "$LOCALE: a bad option was taken"; fi
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$LOCALE: a bad option gave $(wc -l <"$err") lines: $(cat "$err")"
}

locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8' && note "ja_JP.UTF-8 is installed here: that round shows an installed locale"
start_x
FIRST=C.UTF-8
for LOCALE in C.UTF-8 none ja_JP.UTF-8; do
    note "LANG=$LOCALE"
    export PROGRAM_LOCALE=$LOCALE
    rm -f "$SAVED"
    : >"$SCRATCH/program.log"

    # The board on the play named on the command line.
    start_program "$KORVANTE" "$PLAY"
    park_pointer
    poll "$LOCALE: the play $PLAY is shown" loaded
    [ "$(window_title "$MAIN_WIN")" = "$CAPTION" ] || fail "$LOCALE: the title is '$(window_title "$MAIN_WIN")'"
    # The older title property, as a window manager in a UTF-8 locale reads it.
    wm_name=$(LC_ALL=C.UTF-8 xprop -id "$MAIN_WIN" -notype WM_NAME)
    [ "$wm_name" = "WM_NAME = \"$CAPTION\"" ] || fail "$LOCALE: $wm_name"
    crop "$MAIN_WIN" "$LOCALE-board"
    same_picture board

    # The File menu, opened with the pointer on the menu bar.
    xdotool mousemove $((CX + 16)) $((CY - MENU_H / 2)) click 1
    menu=$(other_window "$MAIN_WIN") || fail "$LOCALE: a click on ﾌｧｲﾙ opened no menu"
    sleep 0.5
    crop "$menu" "$LOCALE-menu"
    park_pointer
    xdotool key Escape
    wait_gone "$menu" || fail "$LOCALE: Escape did not close the menu"
    same_picture menu

    # A picture is not a play: the message names it.
    load "$NOT_A_PLAY"
    message=$(wait_window '^KORVANTE$') || fail "$LOCALE: no message captioned KORVANTE after loading $NOT_A_PLAY"
    sleep 0.5
    crop "$message" "$LOCALE-message"
    focus "$message"
    xdotool key Return
    wait_gone "$message" || fail "$LOCALE: Return did not dismiss the message"
    same_picture message
    poll "$LOCALE: the play is still shown after the message" loaded

    # Saved under a Japanese name typed into the dialog, then loaded in a
    # fresh run.
    SAVE_DIALOG_SHOT=$LOCALE-save-dialog
    save_as "$SAVED"
    wait_file "$SAVED"
    same_file <(cp932_line "$SAVED") <(head -n1 "$SAVED") "$LOCALE: line 1 of the saved play does not name it in code page 932"
    same_file <(tail -n +2 "$PLAY") <(tail -n +2 "$SAVED") "$LOCALE: the saved play differs from the one loaded beyond line 1"
    quit_program
    start_program "$KORVANTE"
    park_pointer
    load "$SAVED"
    poll "$LOCALE: the play loaded from $SAVED is shown" loaded
    quit_program
    cp "$SCRATCH/program.log" "$ARTIFACTS/$LOCALE-program.log"

    command_line
    echo "PASS LANG=$LOCALE: Japanese title in both properties, the same board, menu and message, a play under a Japanese path opened, saved and loaded, one line for a failed export"
done
