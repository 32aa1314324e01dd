#!/usr/bin/env bash
# Extraction of many small items beside tar (and 7-Zip) extracting the same files in the same
# run: 100,000 files of 0-4 KiB stored (type 18) and compressed (type 20), 100,000 files of
# 1 B-4 KiB (sizes log-uniform) dealt in turn to 32 folders (spread), and 10,000 folders in
# chains of 500 with a file in each. The reference archives are made from tivorn-cli's own
# output, so both sides write the same tree. Inputs live under WORK (page cache), outputs on
# tmpfs. Prints the median wall time of ROUNDS alternating runs of each and the ratios; with
# strace at hand, also the system calls per item of each (one extra run, not timed).
#
# Both sides run as the user who runs the script, named on each line: as root, tar also
# restores every file's owner and mode (two more calls a file), so run it as the user who
# extracts. With CLI naming a tivorn-cli and MAKER a make_tree_container already built,
# nothing is built (a user without write access to the source tree can run it).
#
#   bench/tree.sh [ROUNDS=5] [ROWS="small small-z spread chains"]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-5}
ROWS=${2:-"small small-z spread chains"}
BUILD=${BUILD:-$ROOT/build-engine-rel}
WORK=${WORK:-/tmp/tivorn-bench-tree}
OUT=${OUT:-/dev/shm/tivorn-bench-tree-out}
PASSWORD=bench-password

if [ -z "${CLI:-}" ] || [ -z "${MAKER:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j2 --target make_tree_container tivorn-cli >/dev/null
fi
CLI=${CLI:-$BUILD/app/tivorn-cli}
MAKER=${MAKER:-$BUILD/bench/make_tree_container}
USER_NAME=$(id -un)

# Each as a command line, so that strace can run it too.
tivorn() { echo "$CLI" -q --folder-mode 1 --password-file "$WORK/pw" --overwrite all -o "$2" "$1"; }
untar() { echo tar -xf "$1" -C "$2"; }
un7z() { echo 7zz x -bd -y -p"$PASSWORD" -o"$2" "$1"; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() { # command container → wall seconds, into a fresh output folder
    local start end
    rm -rf "$OUT"
    mkdir -p "$OUT"
    local cmd
    read -r -a cmd <<<"$("$@" "$OUT")"
    start=$(date +%s.%N)
    "${cmd[@]}" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
calls() { # command container → system calls of the whole run
    rm -rf "$OUT"
    mkdir -p "$OUT"
    local cmd
    read -r -a cmd <<<"$("$@" "$OUT")"
    strace -f -c -o "$WORK/strace" "${cmd[@]}" >/dev/null
    awk '$NF == "total" {print $4}' "$WORK/strace"
}

mkdir -p "$WORK"
printf '%s' "$PASSWORD" >"$WORK/pw"
for row in $ROWS; do
    case $row in
    small) shape=small count=100000 compress=0 items=100100 ;;
    small-z) shape=small count=100000 compress=1 items=100100 ;;
    spread) shape=spread count=100000 compress=0 items=100032 ;;
    chains) shape=chains count=10000 compress=0 items=20000 ;;
    *) echo "unknown row $row" >&2; exit 2 ;;
    esac
    if [ "$compress" = 1 ] && ! command -v 7zz >/dev/null; then
        apt-get install -y -qq 7zip >/dev/null 2>&1 || true # 7-Zip's figure is left out without
    fi
    container=$WORK/$row.qbox
    if [ ! -f "$container" ] || [ ! -f "$WORK/$row.tar" ]; then
        "$MAKER" "$container" "$shape" "$count" "$PASSWORD" "$compress"
        rm -rf "$WORK/plain" "$WORK/$row.tar" "$WORK/$row.7z"
        $(tivorn "$container" "$WORK/plain")
        tar -cf "$WORK/$row.tar" -C "$WORK/plain" .
        if [ "$compress" = 1 ] && command -v 7zz >/dev/null; then # solid, Deflate, encrypted
            (cd "$WORK/plain" && 7zz a -bd -ms=on -m0=Deflate -mhe=on -p"$PASSWORD" "$WORK/$row.7z" . >/dev/null)
        fi
        rm -rf "$WORK/plain"
    fi
    cat "$container" "$WORK/$row.tar" >/dev/null # into the page cache
    ours=(); tars=(); sevens=()
    for _ in $(seq "$ROUNDS"); do
        ours+=("$(seconds tivorn "$container")")
        tars+=("$(seconds untar "$WORK/$row.tar")")
        if [ -f "$WORK/$row.7z" ]; then
            sevens+=("$(seconds un7z "$WORK/$row.7z")")
        fi
    done
    t=$(printf '%s\n' "${ours[@]}" | median)
    r=$(printf '%s\n' "${tars[@]}" | median)
    line=$(printf '%-8s as %s: tivorn %.3f s, tar %.3f s, ratio %.2f' "$row" "$USER_NAME" "$t" "$r" \
        "$(echo "$t / $r" | bc -l)")
    if [ -f "$WORK/$row.7z" ]; then
        s=$(printf '%s\n' "${sevens[@]}" | median)
        line+=$(printf '; 7-Zip (solid) %.3f s, ratio %.2f' "$s" "$(echo "$t / $s" | bc -l)")
    fi
    if command -v strace >/dev/null; then
        line+=$(printf '; system calls per item: tivorn %.1f, tar %.1f' \
            "$(echo "$(calls tivorn "$container") / $items" | bc -l)" \
            "$(echo "$(calls untar "$WORK/$row.tar") / $items" | bc -l)")
    fi
    echo "$line"
    rm -rf "$OUT"
done
