#!/usr/bin/env bash
# Runs a test program in an X server of its own with two screens, a
# 1280x1024 one for the coach and a 1920x1080 one for the team. Debian's
# Xvfb lays Xinerama's heads on top of each other, so Qt would see one
# screen there; two X screens give Qt two QScreens.
#   twoscreens.sh TEST_PROGRAM [ARGUMENTS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is missing (./run.sh --test-setup installs it)" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvante-twoscreens.XXXXXX")
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -screen 1 1920x1080x24 -nolisten tcp -noreset \
    3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    grep -qx "[0-9]\+" "$scratch/display" && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.05
done
grep -qx "[0-9]\+" "$scratch/display" || { echo "the X server gave no display" >&2; exit 1; }
mkdir -m 700 "$scratch/runtime"
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=":$(head -n1 "$scratch/display")" \
    HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" "$@"
