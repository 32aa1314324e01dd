#!/usr/bin/env bash
# Start-up of the desktop program: from exec to its main window mapped, under Xvfb with a
# window manager (openbox), warm, against a minimal Qt Widgets program showing one window
# (the floor) in the same alternating rounds. Medians of ROUNDS runs and their ratio.
#
#   bench/desktop_startup.sh [ROUNDS=21]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-21}
BUILD=${BUILD:-$ROOT/build-rel}
WORK=${WORK:-/tmp/tivorn-bench-desktop}

for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || apt-get install -y -qq xvfb openbox >/dev/null
done
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target tivorn map_time minimal_window >/dev/null

mkdir -p "$WORK"
export TIVORN_SETTINGS_FILE=$WORK/vraxtv.dat TIVORN_KEY_FILE=$WORK/none TIVORN_USER_KEY_ID_FILE=$WORK/none
export XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mapped() { "$BUILD/bench/desktop/map_time" "$@"; }
# Warm the page cache and the fontconfig cache once.
mapped "$BUILD/app/ui/tivorn" >/dev/null
mapped "$BUILD/bench/desktop/minimal_window" >/dev/null
ours=(); floor=()
for _ in $(seq "$ROUNDS"); do
    ours+=("$(mapped "$BUILD/app/ui/tivorn")")
    floor+=("$(mapped "$BUILD/bench/desktop/minimal_window")")
done
o=$(printf '%s\n' "${ours[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
printf 'desktop start-up to window mapped: tivorn %.1f ms, minimal Qt window %.1f ms, ratio %.2f\n' \
    "$(echo "$o * 1000" | bc -l)" "$(echo "$f * 1000" | bc -l)" "$(echo "$o / $f" | bc -l)"
