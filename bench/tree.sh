#!/usr/bin/env bash
# Extraction of many small items beside tar (and 7-Zip) extracting the same files in the same
# run: 100,000 files of 0-4 KiB stored (type 18) and compressed (type 20), and 10,000 folders
# in chains of 500 with a file in each. The reference archives are made from tivorn-cli's own
# output, so both sides write the same tree. Inputs live under WORK (page cache), outputs on
# tmpfs. Prints the median wall time of ROUNDS alternating runs of each and the ratios; with
# strace at hand, also the system calls per item of each (one extra run, not timed).
#
#   bench/tree.sh [ROUNDS=5] [ROWS="small small-z chains"]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-5}
ROWS=${2:-"small small-z chains"}
BUILD=${BUILD:-$ROOT/build-engine-rel}
WORK=${WORK:-/tmp/tivorn-bench-tree}
OUT=${OUT:-/dev/shm/tivorn-bench-tree-out}
PASSWORD=bench-password

command -v 7zz >/dev/null || { apt-get install -y -qq 7zip >/dev/null; }
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target make_tree_container tivorn-cli >/dev/null
CLI=$BUILD/app/tivorn-cli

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
    chains) shape=chains count=10000 compress=0 items=20000 ;;
    *) echo "unknown row $row" >&2; exit 2 ;;
    esac
    container=$WORK/$row.qbox
    if [ ! -f "$container" ] || [ ! -f "$WORK/$row.tar" ]; then
        "$BUILD/bench/make_tree_container" "$container" "$shape" "$count" "$PASSWORD" "$compress"
        rm -rf "$WORK/plain" "$WORK/$row.tar" "$WORK/$row.7z"
        $(tivorn "$container" "$WORK/plain")
        tar -cf "$WORK/$row.tar" -C "$WORK/plain" .
        if [ "$compress" = 1 ]; then # solid, Deflate and encrypted like the container
            (cd "$WORK/plain" && 7zz a -bd -ms=on -m0=Deflate -mhe=on -p"$PASSWORD" "$WORK/$row.7z" . >/dev/null)
        fi
        rm -rf "$WORK/plain"
    fi
    cat "$container" "$WORK/$row.tar" >/dev/null # into the page cache
    ours=(); tars=(); sevens=()
    for _ in $(seq "$ROUNDS"); do
        ours+=("$(seconds tivorn "$container")")
        tars+=("$(seconds untar "$WORK/$row.tar")")
        if [ "$compress" = 1 ]; then
            sevens+=("$(seconds un7z "$WORK/$row.7z")")
        fi
    done
    t=$(printf '%s\n' "${ours[@]}" | median)
    r=$(printf '%s\n' "${tars[@]}" | median)
    line=$(printf '%-8s tivorn %.3f s, tar %.3f s, ratio %.2f' "$row" "$t" "$r" "$(echo "$t / $r" | bc -l)")
    if [ "$compress" = 1 ]; then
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
