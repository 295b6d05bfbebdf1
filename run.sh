#!/usr/bin/env bash
# Builds the board in build/ and starts it. Installs the Debian packages it
# needs first, when any is missing.
#   ./run.sh                 set up, build, start the board
#   ./run.sh --build-only    set up and build only
#   ./run.sh --test-setup    also install the test tools, then build only
set -euo pipefail
cd "$(dirname "$0")"
# With an empty environment (env -i) the shell's own PATH is not exported,
# and CMake, which finds its files through it, cannot start.
printenv PATH >/dev/null || export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

packages=(cmake g++ make qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic
          pkg-config libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev libavdevice-dev libgif-dev)
start=1
case "${1:-}" in
    --build-only) start=0 ;;
    --test-setup) start=0; packages+=(xvfb xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xdotool x11-utils imagemagick xclip dpkg-dev file ffmpeg poppler-utils librsvg2-bin lintian desktop-file-utils appstream pulseaudio pulseaudio-utils) ;;
    "") ;;
    *) echo "usage: $0 [--build-only|--test-setup]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update
        apt-get install -y "${missing[@]}"
    else
        # A minimal Debian has no sudo, and a root password may be set:
        # both ways, then this again.
        install="apt-get update && apt-get install ${missing[*]}"
        {
            echo "Missing packages: ${missing[*]}"
            echo "Install them as root, then run the same command again. With sudo:"
            echo "  sudo sh -c '$install'"
            echo "or with the root password:"
            echo "  su -c '$install'"
        } >&2
        exit 1
    fi
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$(nproc)"

if [ $start -eq 1 ]; then
    exec ./build/korvante
fi
