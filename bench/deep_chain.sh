#!/usr/bin/env bash
# Deep folder chains against the same number of folders side by side: containers of COUNT
# nested folders and of COUNT flat ones, each extracted into tmpfs by the library (extract_run).
# Reports wall time and peak memory of each, and the ratio chain/flat; a ratio near 1 at every
# depth means the cost per folder does not grow with the depth.
#
#   bench/deep_chain.sh [COUNTS="1000 10000 50000"]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COUNTS=${1:-"1000 10000 50000"}
BUILD=${BUILD:-$ROOT/build-engine-rel}
WORK=${WORK:-/tmp/tivorn-bench-chain}
OUT=${OUT:-/dev/shm/tivorn-bench-chain-out}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target make_tree_container extract_run >/dev/null

run() { # container → "seconds peak_KiB"
    rm -rf "$OUT"
    mkdir -p "$OUT"
    /usr/bin/time -f '%e %M' "$BUILD/bench/extract_run" "$1" "$OUT" 2>&1 >/dev/null | tail -1
    rm -rf "$OUT"
}

mkdir -p "$WORK"
for count in $COUNTS; do
    for shape in chain flat; do
        [ -f "$WORK/$shape$count.qbox" ] ||
            "$BUILD/bench/make_tree_container" "$WORK/$shape$count.qbox" "$shape" "$count"
    done
    read -r ct cm <<<"$(run "$WORK/chain$count.qbox")"
    read -r ft fm <<<"$(run "$WORK/flat$count.qbox")"
    printf '%6d folders: chain %.2f s, %d KiB peak; flat %.2f s, %d KiB peak; ratio %.2f\n' \
        "$count" "$ct" "$cm" "$ft" "$fm" "$(echo "$ct / ($ft + 0.005)" | bc -l)"
done
