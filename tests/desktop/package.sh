#!/usr/bin/env bash
# The Debian package: built with CPack into a scratch folder, unpacked into
# a scratch root, its files and dependencies checked, and the unpacked
# program started through its link in usr/bin in an X server of its own:
# the board appears and the tips window finds the tips file in the program's
# own folder usr/lib/korvante. `cmake --install --prefix` into a scratch
# prefix must give the same layout. lintian finds no error and no warning in
# the package, desktop-file-validate none in the menu entry, appstreamcli
# none in the AppStream metadata.
#   package.sh BUILD_FOLDER KORVANTE_IN_BUILD ARTIFACTS_FOLDER
set -euo pipefail

BUILD=${1:?usage: package.sh BUILD KORVANTE ARTIFACTS}
BUILT_KORVANTE=${2:?usage: package.sh BUILD KORVANTE ARTIFACTS}
ARTIFACTS=${3:?usage: package.sh BUILD KORVANTE ARTIFACTS}
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE="$HERE/../.."
IMAGES="$SOURCE/resources/images"
source "$HERE/lib.sh"

for tool in cpack dpkg-deb file gzip man lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (./run.sh --test-setup installs it)"
done

# --- the package -------------------------------------------------------------
note "cpack -G DEB"
cpack -G DEB -B "$SCRATCH/cpack" --config "$BUILD/CPackConfig.cmake" >"$SCRATCH/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$SCRATCH/cpack.log")"
debs=("$SCRATCH"/cpack/korvante_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single korvante_*.deb: $(ls "$SCRATCH/cpack")"
DEB=${debs[0]}
[[ $(basename "$DEB") == korvante_3.1_*.deb ]] || fail "the package is named $(basename "$DEB"), not for version 3.1"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = korvante ] || fail "Package: $(field Package)"
[ "$(field Version)" = 3.1 ] || fail "Version: $(field Version)"
[[ $(field Section) =~ ^(games|education)$ ]] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ \<.+@.+\> ]] || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
# Each dependency as a group of alternatives, without versions.
depends=$(field Depends | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/[[:space:]]+/ /g; s/^ //; s/ $//')
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n \
    'fonts-ipafont-gothic | fonts-noto-cjk' libavcodec59 libavformat59 libswscale6 libavutil57 libgif7; do
    grep -qxF "$needed" <<<"$depends" || fail "Depends lacks '$needed': $(field Depends)"
done
dpkg-deb -I "$DEB" >"$ARTIFACTS/control.txt"
echo "PASS control: $(field Package) $(field Version), section $(field Section), Depends: $(field Depends)"

ROOT="$SCRATCH/root"
dpkg-deb -x "$DEB" "$ROOT"
dpkg-deb -c "$DEB" >"$ARTIFACTS/contents.txt"
# layout PREFIX WHAT: the program and its tips file in PREFIX/lib/korvante,
# PREFIX/bin/korvante a relative link to the program, nothing else in bin.
layout() {
    local prefix=$1 what=$2 program="$1/lib/korvante/korvante" tips="$1/lib/korvante/TIPOFDAY.TXT"
    [ -f "$program" ] && [ ! -L "$program" ] && [ -x "$program" ] && file -b "$program" | grep -q ELF ||
        fail "$what: no executable lib/korvante/korvante: $(file -b "$program" 2>&1)"
    [ -f "$tips" ] || fail "$what: no TIPOFDAY.TXT beside the program in lib/korvante"
    cmp -s "$tips" "$SOURCE/help/TIPOFDAY.TXT" || fail "$what: the installed TIPOFDAY.TXT is not the project's"
    [ -L "$prefix/bin/korvante" ] || fail "$what: bin/korvante is not a link: $(file -b "$prefix/bin/korvante" 2>&1)"
    [ "$(readlink "$prefix/bin/korvante")" = ../lib/korvante/korvante ] ||
        fail "$what: bin/korvante links to '$(readlink "$prefix/bin/korvante")', not ../lib/korvante/korvante"
    [ "$(readlink -f "$prefix/bin/korvante")" = "$(readlink -f "$program")" ] ||
        fail "$what: bin/korvante does not resolve to lib/korvante/korvante"
    [ "$(ls -A "$prefix/bin")" = korvante ] || fail "$what: bin holds more than the link: $(ls -A "$prefix/bin" | tr '\n' ' ')"
    # The ready-made plays, where the program looks from its own folder.
    local play
    for play in "$SOURCE"/plays/*.txt; do
        [ "$(basename "$play")" = CMakeLists.txt ] && continue
        cmp -s "$play" "$prefix/share/korvante/plays/$(basename "$play")" ||
            fail "$what: share/korvante/plays/$(basename "$play") is missing or not the project's"
    done
}
layout "$ROOT/usr" package
BIN="$ROOT/usr/bin/korvante"
PROGRAM="$ROOT/usr/lib/korvante/korvante"
ICON="$ROOT/usr/share/icons/hicolor/32x32/apps/korvante.png"
[ -f "$ICON" ] && file -b "$ICON" | grep -q 'PNG image data, 32 x 32' || fail "no 32x32 PNG icon: $(file -b "$ICON" 2>&1)"
ENTRY="$ROOT/usr/share/applications/korvante.desktop"
[ -f "$ENTRY" ] || fail "no desktop entry"
entry() { # KEY: its value in [Desktop Entry]
    awk -v key="$1" 'BEGIN { FS = "=" } /^\[/ { s = $0; next }
        s == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$ENTRY"
}
[ "$(entry Type)" = Application ] || fail "desktop entry Type: $(entry Type)"
[ "$(entry Exec)" = korvante ] || fail "desktop entry Exec: $(entry Exec)"
[ "$(entry Icon)" = korvante ] || fail "desktop entry Icon: $(entry Icon)"
[[ $(entry Categories) == *Education* ]] || fail "desktop entry Categories: $(entry Categories)"
for key in Name 'Name[ja]' Comment 'Comment[ja]'; do
    # Japanese text: at least one character beyond ASCII.
    LC_ALL=C grep -q '[^ -~]' <<<"$(entry "$key")" || fail "desktop entry $key is not Japanese: '$(entry "$key")'"
done
echo "PASS files: program and tips file in usr/lib/korvante, usr/bin/korvante a relative link, desktop entry, icon"

DOC="$ROOT/usr/share/doc/korvante"
COPYRIGHT="$DOC/copyright"
[ -f "$COPYRIGHT" ] || fail "no usr/share/doc/korvante/copyright"
head -n1 "$COPYRIGHT" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format: $(head -n1 "$COPYRIGHT")"
grep -qx 'Files: \*' "$COPYRIGHT" && grep -qx 'License: GPL-3.0-or-later' "$COPYRIGHT" &&
    grep -q '/usr/share/common-licenses/GPL-3' "$COPYRIGHT" ||
    fail "the copyright file does not license every file under GPL-3.0-or-later"
cmp -s "$SOURCE/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the text of the GPL version 3"
# gzipped at its best and without the file's name and time (gzip -9n).
gzipped() {
    [ -f "$1" ] && file -b "$1" | grep -q '^gzip compressed data, max compression, from Unix' &&
        ! file -b "$1" | grep -q 'was \|last modified' ||
        fail "$2 is not compressed with gzip -9n: $(file -b "$1" 2>&1)"
}
gzipped "$DOC/changelog.gz" "usr/share/doc/korvante/changelog.gz"
zcat "$DOC/changelog.gz" | head -n1 | grep -q '^korvante (3\.1) ' ||
    fail "the changelog does not begin with version 3.1: $(zcat "$DOC/changelog.gz" | head -n1)"
# The manual page in English and in Japanese (Debian's place for it), each
# describing every option --help lists. groff cannot break Japanese lines
# without -mja, which man adds in a Japanese locale: those two warnings are
# let pass for it, as lintian does.
OPTIONS=$(QT_QPA_PLATFORM=offscreen "$BUILT_KORVANTE" --help | grep -Eo -- '^  (-[a-z], )?--[a-z-]+' | grep -Eo -- '--[a-z-]+')
[ -n "$OPTIONS" ] || fail "korvante --help lists no option"
manual() { # INSTALLED SOURCE NAME
    local page="$ROOT/usr/share/man/$1" text="$ARTIFACTS/$3.txt" warnings option
    gzipped "$page" "usr/share/man/$1"
    zcat "$page" | cmp -s - "$SOURCE/resources/$2" || fail "the installed usr/share/man/$1 is not resources/$2"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
        fail "man cannot format usr/share/man/$1: $warnings"
    [[ $1 == ja/* ]] && warnings=$(grep -Ev "warning \[.*\]: (cannot adjust|can't break) line" <<<"$warnings" || true)
    [ -z "$warnings" ] || fail "usr/share/man/$1 has warnings: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b >"$text"
    for option in $OPTIONS; do
        grep -Eq -- "^ *(-[a-z], )?$option( |$)" "$text" || fail "usr/share/man/$1 does not describe $option"
    done
}
manual man1/korvante.1.gz korvante.1 korvante.1
manual ja/man1/korvante.1.gz korvante.ja.1 korvante.ja.1
echo "PASS documents: copyright file (GPL-3.0-or-later), changelog.gz, manual pages in English and Japanese"

METAINFO="$ROOT/usr/share/metainfo/org.example.korvante.metainfo.xml"
[ -f "$METAINFO" ] || fail "no AppStream metadata in usr/share/metainfo: $(ls "$ROOT/usr/share/metainfo" 2>&1)"
desktop-file-validate "$ENTRY" >"$ARTIFACTS/desktop-file-validate.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$ARTIFACTS/desktop-file-validate.txt")"
[ ! -s "$ARTIFACTS/desktop-file-validate.txt" ] || fail "desktop-file-validate: $(cat "$ARTIFACTS/desktop-file-validate.txt")"
# The metadata on its own, and beside the menu entry it launches.
appstreamcli validate --no-net --pedantic "$METAINFO" >"$ARTIFACTS/appstream.txt" 2>&1 &&
    appstreamcli validate-tree --no-net --pedantic "$ROOT" >>"$ARTIFACTS/appstream.txt" 2>&1 ||
    fail "appstreamcli: $(cat "$ARTIFACTS/appstream.txt")"
grep -q '<launchable type="desktop-id">korvante.desktop</launchable>' "$METAINFO" ||
    fail "the AppStream metadata does not launch korvante.desktop"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$METAINFO" ||
    fail "the AppStream metadata does not give the project's licence"
echo "PASS metadata: desktop-file-validate and appstreamcli find nothing"

# lintian fails on any error or warning. None is kept today. What it still
# says, as information only:
#   binary-has-unneeded-section .comment  the compiler's version string,
#       which CPack's strip leaves;
#   hardening-no-bindnow  the toolchain's default lazy binding; binding now
#       would resolve every Qt symbol at start-up, which the benchmark times;
#   package-contains-documentation-outside-usr-share-doc TIPOFDAY.TXT  the
#       tips are the program's data, read beside its executable, not a
#       document.
# A warning that must be kept would be named in --suppress-tags, with its
# reason beside it here.
note "lintian"
lintian --fail-on error,warning --display-level '>=info' "$DEB" >"$ARTIFACTS/lintian.txt" 2>&1 ||
    fail "lintian: $(grep -v 'running with root privileges' "$ARTIFACTS/lintian.txt")"
! grep -q '^[EW]: ' "$ARTIFACTS/lintian.txt" || fail "lintian: $(grep '^[EW]: ' "$ARTIFACTS/lintian.txt")"
echo "PASS lintian: no error, no warning ($(grep -c '^I: ' "$ARTIFACTS/lintian.txt" || true) notes, see $ARTIFACTS/lintian.txt)"

# --- installing into a prefix ------------------------------------------------
note "cmake --install --prefix"
LOCAL="$SCRATCH/local"
cmake --install "$BUILD" --prefix "$LOCAL" >"$SCRATCH/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 20 "$SCRATCH/install.log")"
layout "$LOCAL" "cmake --install"
(cd "$ROOT/usr" && find . ! -type d | sort) >"$SCRATCH/package-files"
(cd "$LOCAL" && find . ! -type d | sort) >"$SCRATCH/install-files"
diff "$SCRATCH/package-files" "$SCRATCH/install-files" >"$SCRATCH/files.diff" ||
    fail "cmake --install puts other files than the package: $(cat "$SCRATCH/files.diff")"
echo "PASS install: a prefix gets the package's layout"

# --- the unpacked program ----------------------------------------------------
start_x

# tips_text EXECUTABLE NAME: starts it, opens the tips window with Ctrl+H and
# keeps the picture of the tip's text as $ARTIFACTS/NAME.png.
tips_text() {
    local tips X Y WIDTH HEIGHT SCREEN WINDOW
    start_program "$1"
    park_pointer
    focus "$MAIN_WIN"
    xdotool key ctrl+h
    tips=$(wait_window '^ﾜﾝﾎﾟｲﾝﾄ$') || fail "$2: Ctrl+H opened no tips window"
    sleep 0.5
    shot "$2-tips"
    eval "$(xdotool getwindowgeometry --shell "$tips")"
    # lblTipText: 240,600 twips inside the frame at 120,120; 3255 x 1875.
    convert "$SHOT_PNG" -crop "217x125+$((X + 24))+$((Y + 48))" +repage "$ARTIFACTS/$2.png"
    focus "$tips"
    xdotool key Return
    wait_gone "$tips" || fail "$2: Return did not close the tips window"
    quit_program
}

note "the unpacked program"
start_program "$BIN"
park_pointer
# Started through the link, the program is the one in lib/korvante: its
# folder, where it looks for the tips file, is taken from this.
[ "$(readlink "/proc/$PROGRAM_PID/exe")" = "$(readlink -f "$PROGRAM")" ] ||
    fail "started as usr/bin/korvante, the program runs as '$(readlink "/proc/$PROGRAM_PID/exe")', not from usr/lib/korvante"
board_shown() {
    court_drawn && image_at 5760 1080 "$IMAGES/red06.png" && image_at 5760 6360 "$IMAGES/blk00.png" &&
        image_at 5880 4920 "$IMAGES/ball.png"
}
poll "the unpacked program shows the board" board_shown
shot installed-board
quit_program
echo "PASS board: the unpacked program shows the court, the markers and the ball"

# Through the link: usr/bin holds no tips file, so the tip shown proves the
# program looked in usr/lib/korvante.
tips_text "$BIN" installed
tips_text "$LOCAL/bin/korvante" prefix
tips_text "$BUILT_KORVANTE" built
# The same program without its tips file, for the missing-file message.
mkdir -p "$SCRATCH/no-tips"
cp "$PROGRAM" "$SCRATCH/no-tips/korvante"
tips_text "$SCRATCH/no-tips/korvante" missing

count_ink_file() {
    convert "$1" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 < 110 && $4 < 110 && $5 < 110 { n++ } END { print n + 0 }'
}
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }
differ "$ARTIFACTS/installed.png" "$ARTIFACTS/missing.png" ||
    fail "the unpacked program shows the missing-file message: it does not find its tips file"
! differ "$ARTIFACTS/installed.png" "$ARTIFACTS/built.png" ||
    fail "the unpacked program's first tip differs from the built program's"
! differ "$ARTIFACTS/prefix.png" "$ARTIFACTS/built.png" ||
    fail "the program installed into a prefix shows another first tip than the built program"
[ "$(count_ink_file "$ARTIFACTS/installed.png")" -gt 50 ] || fail "the tips window shows no text"
echo "PASS tips: started through its link, the unpacked and the installed program show the first tip of the tips file in lib/korvante, not the missing-file message"
