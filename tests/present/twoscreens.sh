#!/usr/bin/env bash
# Runs a test program in an X server of its own that gives Qt two screens:
# the coach's 1280x1024 one and the team's 1920x1080 one.
#   twoscreens.sh xscreens TEST_PROGRAM [ARGUMENTS...]
#       Xvfb with two X screens (:n.0 and :n.1). Debian's Xvfb lays
#       Xinerama's heads on top of each other, so that Qt would see one
#       screen there; two X screens give Qt two QScreens.
#   twoscreens.sh monitors TEST_PROGRAM [ARGUMENTS...]
#       Xorg's dummy driver with one 3200x1080 screen split by xrandr into
#       two monitors side by side, as a laptop with a projector is. Exits 77
#       (skipped) where Xorg, its dummy driver or xrandr is missing.
set -euo pipefail
mode=${1:?usage: twoscreens.sh xscreens|monitors TEST_PROGRAM...}
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvante-twoscreens.XXXXXX")
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; [ -n "$server" ] && wait "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
skip() { echo "SKIP: $*" >&2; exit 77; }

case $mode in
xscreens)
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (./run.sh --test-setup installs it)" >&2; exit 1; }
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -screen 1 1920x1080x24 -nolisten tcp -noreset \
        3>"$scratch/display" >"$scratch/server.log" 2>&1 &
    server=$!
    ;;
monitors)
    for tool in Xorg xrandr; do command -v $tool >/dev/null || skip "$tool is missing (./run.sh --test-setup installs it)"; done
    [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || skip "Xorg's dummy driver is missing"
    cat >"$scratch/dummy.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 1080
    EndSubSection
EndSection
CONF
    Xorg -displayfd 3 -config "$scratch/dummy.conf" -logfile "$scratch/xorg.log" -nolisten tcp -noreset \
        3>"$scratch/display" >"$scratch/server.log" 2>&1 &
    server=$!
    ;;
*)
    echo "usage: twoscreens.sh xscreens|monitors TEST_PROGRAM..." >&2
    exit 2
    ;;
esac

for _ in $(seq 200); do
    grep -qx "[0-9]\+" "$scratch/display" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if ! grep -qx "[0-9]\+" "$scratch/display"; then
    [ "$mode" = monitors ] && skip "Xorg did not start here: $(tail -n 3 "$scratch/server.log" "$scratch/xorg.log" 2>/dev/null)"
    echo "the X server gave no display: $(cat "$scratch/server.log")" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"
if [ "$mode" = monitors ]; then
    output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
    xrandr --fb 3200x1080
    xrandr --setmonitor COACH 1280/339x1024/271+0+0 "$output"
    xrandr --setmonitor TEAM 1920/508x1080/286+1280+0 none
    xrandr --listmonitors
fi
mkdir -m 700 "$scratch/runtime"
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" "$@"
