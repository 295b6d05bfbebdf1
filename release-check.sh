#!/usr/bin/env bash
# The check before a release: the README's two commands, as a new user runs
# them, on a fresh minimal Debian 12 made with debootstrap. A clone of the
# current commit (committed files only) goes into it; there, with an empty
# environment and as root, ./run.sh installs, builds and starts the board
# (in an X server of this script, the one variable it is given), then
# ./test.sh installs the test tools and runs every test. Before that, a user
# without root runs ./run.sh, to show what such a user is told.
# It prints what was installed, how long each step took and the tests'
# summary; the exit status is 0 when every step passed.
# Needs root, a few GB in the folder and the Debian archive; not part of
# CTest.
#   sudo ./release-check.sh [--cpus N] [--keep] [FOLDER]
#     --cpus N  run the fresh system on N processors (nproc there says N)
#     --keep    keep the fresh system in FOLDER afterwards
#     FOLDER    where the fresh system is made (default: a new one in /var/tmp)
# A mirror other than debootstrap's own is taken from $DEBIAN_MIRROR.
set -euo pipefail
cd "$(dirname "$0")"

cpus=
keep=0
folder=
while [ $# -gt 0 ]; do
    case "$1" in
        --cpus) cpus=${2:?--cpus needs a number}; shift 2 ;;
        --keep) keep=1; shift ;;
        -*) echo "usage: $0 [--cpus N] [--keep] [FOLDER]" >&2; exit 2 ;;
        *) folder=$1; shift ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, chroot, mounts)" >&2; exit 2; }

# The tools of this check, on this machine.
tools=(debootstrap git Xvfb xdotool xprop import)
debs=(debootstrap git xvfb xdotool x11-utils imagemagick)
missing=()
for i in "${!tools[@]}"; do command -v "${tools[i]}" >/dev/null || missing+=("${debs[i]}"); done
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null ||
        { apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null; }
fi

commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "note: uncommitted changes are not part of this check; it tries $commit"
folder=${folder:-$(mktemp -d /var/tmp/korvante-fresh.XXXXXX)}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
ROOT="$folder/root"
[ ! -e "$ROOT" ] || { echo "$0: $ROOT exists already" >&2; exit 2; }
LOG="$folder/log"
mkdir -p "$LOG"
XVFB_PID=
RUN_PID=

cleanup() {
    [ -z "$RUN_PID" ] || kill "$RUN_PID" 2>/dev/null || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ $keep -eq 0 ] && [ -d "$ROOT" ]; then
        # Nothing may still be mounted in it: the mounts live in namespaces
        # that ended with their step.
        if grep -q " $ROOT/" /proc/mounts; then
            echo "note: $ROOT still has mounts, left in place" >&2
        else
            rm -rf "$ROOT"
        fi
    fi
}
trap cleanup EXIT

step_names=()
step_times=()
# timed NAME COMMAND...: runs it, its output in $LOG/NAME.log.
timed() {
    local name=$1 start=$SECONDS rc=0
    shift
    echo "--- $name"
    "$@" >"$LOG/$name.log" 2>&1 || rc=$?
    step_names+=("$name")
    step_times+=($((SECONDS - start)))
    echo "    $((SECONDS - start)) s, exit $rc (log: $LOG/$name.log)"
    return $rc
}

installed() {
    chroot "$ROOT" dpkg-query -W -f '${db:Status-Status}\n' | grep -cx installed
}

# in_fresh USER COMMAND [VARIABLE=VALUE...]: runs the shell command in the
# fresh system, as USER, with an empty environment but for the variables
# given, in a mount namespace of its own with /proc, /sys, /dev/pts, /dev/shm
# and /tmp mounted, on the processors asked for.
in_fresh() {
    local user=$1 command=$2
    shift 2
    local pin=()
    [ -z "$cpus" ] || pin=(taskset -c "0-$((cpus - 1))")
    "${pin[@]}" unshare --mount --propagation private -- /bin/sh -c '
        set -e
        root=$1
        mount -t proc proc "$root/proc"
        mount -t sysfs -o ro sysfs "$root/sys"
        mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
        mount --bind "$root/dev/pts/ptmx" "$root/dev/ptmx"
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
        mount -t tmpfs -o mode=1777 tmp "$root/tmp"
        user=$2
        shift 2
        exec chroot --userspec="$user" "$root" /usr/bin/env -i "$@"
    ' sh "$ROOT" "$user" "$@" /bin/bash -c "$command"
}

total_start=$SECONDS
echo "The README's commands on a fresh minimal Debian 12, for $commit, in $folder"

timed debootstrap debootstrap --variant=minbase bookworm "$ROOT" ${DEBIAN_MIRROR:+"$DEBIAN_MIRROR"}
packages_base=$(installed)
echo "    $packages_base packages in the fresh system"

# The clone, as a user gets it: committed files only.
git clone --quiet --no-checkout --no-hardlinks "$PWD" "$ROOT/root/korvante"
git -C "$ROOT/root/korvante" checkout --quiet --detach "$commit"
mkdir -p "$ROOT/dev/shm"

# --- what a user without root sees ---------------------------------------
chroot "$ROOT" useradd --create-home coach
cp -a "$ROOT/root/korvante" "$ROOT/home/coach/korvante"
chroot "$ROOT" chown -R coach:coach /home/coach/korvante
coach="$(chroot "$ROOT" id -u coach):$(chroot "$ROOT" id -g coach)"
rc=0
in_fresh "$coach" 'cd ~/korvante && ./run.sh' HOME=/home/coach >"$LOG/user.log" 2>&1 || rc=$?
echo "--- ./run.sh as a user without root (exit $rc):"
sed 's/^/    /' "$LOG/user.log"
[ $rc -eq 1 ] && grep -q "sudo sh -c 'apt-get update && apt-get install " "$LOG/user.log" &&
    grep -q "su -c 'apt-get update && apt-get install " "$LOG/user.log" ||
    { echo "FAIL: a user without root is not told both ways to install the packages"; exit 1; }
chroot "$ROOT" userdel --remove coach 2>/dev/null || true

# --- ./run.sh: installs, builds, starts the board --------------------------
: >"$LOG/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$LOG/display" >"$LOG/xvfb.log" 2>&1 &
XVFB_PID=$!
until grep -qx '[0-9]\+' "$LOG/display"; do
    kill -0 $XVFB_PID 2>/dev/null || { echo "FAIL: no X server: $(cat "$LOG/xvfb.log")"; exit 1; }
    sleep 0.1
done
display=":$(cat "$LOG/display")"
echo "--- run.sh"
run_start=$SECONDS
# The X server's socket is reached from the fresh system through the
# abstract namespace, as it shares this machine's network.
in_fresh 0:0 'cd /root/korvante && ./run.sh' DISPLAY="$display" >"$LOG/run.sh.log" 2>&1 &
RUN_PID=$!
window=
until [ -n "$window" ]; do
    if ! kill -0 $RUN_PID 2>/dev/null; then
        wait $RUN_PID && rc=0 || rc=$?
        echo "FAIL: ./run.sh ended (exit $rc) without showing the board:"
        tail -n 30 "$LOG/run.sh.log"
        exit 1
    fi
    for id in $(DISPLAY=$display xdotool search --onlyvisible --class korvante 2>/dev/null); do
        DISPLAY=$display LC_ALL=C.UTF-8 xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -q 'バーチャル作戦ボード' &&
            window=$id
    done
    sleep 1
done
sleep 2
DISPLAY=$display import -window root "$folder/run-board.png"
DISPLAY=$display xdotool windowfocus --sync "$window" key ctrl+q
for _ in $(seq 30); do kill -0 $RUN_PID 2>/dev/null || break; sleep 1; done
kill -0 $RUN_PID 2>/dev/null && { echo "FAIL: Ctrl+Q did not end the board"; exit 1; }
wait $RUN_PID && rc=0 || rc=$?
RUN_PID=
step_names+=(run.sh)
step_times+=($((SECONDS - run_start)))
echo "    $((SECONDS - run_start)) s to the board on the screen, exit $rc after Ctrl+Q (log: $LOG/run.sh.log; the board: $folder/run-board.png)"
kill $XVFB_PID 2>/dev/null || true
wait $XVFB_PID 2>/dev/null || true
XVFB_PID=
[ $rc -eq 0 ] || { echo "FAIL: the board ended with $rc"; exit 1; }
packages_run=$(installed)
echo "    $((packages_run - packages_base)) packages installed"

# --- ./test.sh: the test tools, then every test ------------------------------
rc=0
timed test.sh in_fresh 0:0 'cd /root/korvante && ./test.sh' || rc=$?
packages_test=$(installed)
echo "    $((packages_test - packages_run)) packages installed"
summary=$(grep -E '^[0-9]+% tests passed|^Total Test time' "$LOG/test.sh.log" || true)
failed=$(sed -n '/^The following tests FAILED:/,$p' "$LOG/test.sh.log")

echo
echo "=== summary for $commit"
echo "packages: $packages_base after debootstrap, +$((packages_run - packages_base)) by ./run.sh, +$((packages_test - packages_run)) by ./test.sh: $packages_test installed"
for i in "${!step_names[@]}"; do
    printf '%-12s %5d s\n' "${step_names[i]}" "${step_times[i]}"
done
printf '%-12s %5d s\n' total $((SECONDS - total_start))
echo "${summary:-no test summary (see $LOG/test.sh.log)}"
[ -z "$failed" ] || echo "$failed"
if [ $rc -eq 0 ] && grep -q '^100% tests passed' <<<"$summary"; then
    echo "PASS: ./test.sh exit 0, every test passed"
else
    echo "FAIL: ./test.sh exit $rc"
    exit 1
fi
