#!/usr/bin/env bash
# Key-file hashing beside md5sum on one core: the library's generator (with its progress
# events, as the desktop program receives them) over a SIZE_MIB file in the page cache,
# against md5sum of the same file, both pinned to one CPU. Medians of ROUNDS alternating runs.
#
#   bench/key_file_hash.sh [SIZE_MIB=4096] [ROUNDS=5]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SIZE=${1:-4096}
ROUNDS=${2:-5}
BUILD=${BUILD:-$ROOT/build-rel}
WORK=${WORK:-/dev/shm/tivorn-bench-hash}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target hash_key_file >/dev/null
mkdir -p "$WORK"
file=$WORK/key$SIZE.bin
# Sizes that are not a multiple of 64 KiB, so that the hash covers some bytes.
[ -f "$file" ] || head -c $((SIZE * 1048576 + 12345)) /dev/urandom >"$file"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() {
    local start end
    start=$(date +%s.%N)
    taskset -c 0 "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
ours=(); refs=()
for _ in $(seq "$ROUNDS"); do
    ours+=("$(seconds "$BUILD/bench/hash_key_file" "$file")")
    refs+=("$(seconds md5sum "$file")")
done
o=$(printf '%s\n' "${ours[@]}" | median)
r=$(printf '%s\n' "${refs[@]}" | median)
printf 'key-file hash of %d MiB: tivorn %.3f s, md5sum %.3f s, ratio %.2f (goal 1.10)\n' \
    "$SIZE" "$o" "$r" "$(echo "$o / $r" | bc -l)"
