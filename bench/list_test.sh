#!/usr/bin/env bash
# tivorn-cli -l and -t against references measured in the same run:
#  - listing a container of COUNT files (64 bytes each, 1000 to a folder), as a table and as
#    JSON, against the 2 s budget and against extracting the same container into tmpfs;
#  - testing (-t) the 1 GiB benchmark containers (type 18 and type 20, AES-256) against
#    extracting them into tmpfs (alternating runs, medians), with -t's peak memory against
#    the 64 MiB budget.
# Output of the listings goes to /dev/null; inputs are in the page cache.
#
#   bench/list_test.sh [COUNT=200000] [TOTAL_MIB=1024] [ROUNDS=3]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${1:-200000}
TOTAL=${2:-1024}
ROUNDS=${3:-3}
BUILD=${BUILD:-$ROOT/build-rel}
WORK=${WORK:-/tmp/tivorn-bench-list}
OUT=${OUT:-/dev/shm/tivorn-bench-list-out}
PASSWORD=bench-password

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target make_container make_tree_container tivorn-cli >/dev/null
CLI=$BUILD/app/tivorn-cli
mkdir -p "$WORK"
printf '%s' "$PASSWORD" >"$WORK/pw"
export TIVORN_SETTINGS_FILE=$WORK/vraxtv.dat TIVORN_KEY_FILE=$WORK/none TIVORN_USER_KEY_ID_FILE=$WORK/none

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() { # command... → wall seconds
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
list() { "$CLI" -l --password-file "$WORK/pw" "$1" >/dev/null; }
list_json() { "$CLI" -l --json --password-file "$WORK/pw" "$1" >/dev/null; }
test_run() { "$CLI" -q -t --password-file "$WORK/pw" "$1"; }
extract() {
    rm -rf "$OUT"
    mkdir -p "$OUT"
    "$CLI" -q -o "$OUT" --overwrite all --password-file "$WORK/pw" "$1"
}
peak_kib() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'; }

# --- listing
tree=$WORK/files$COUNT.qbox
[ -f "$tree" ] || "$BUILD/bench/make_tree_container" "$tree" files "$COUNT" "$PASSWORD"
cat "$tree" >/dev/null
lt=(); jt=(); et=()
for _ in $(seq "$ROUNDS"); do
    lt+=("$(seconds list "$tree")")
    jt+=("$(seconds list_json "$tree")")
    et+=("$(seconds extract "$tree")")
done
rm -rf "$OUT"
l=$(printf '%s\n' "${lt[@]}" | median)
j=$(printf '%s\n' "${jt[@]}" | median)
e=$(printf '%s\n' "${et[@]}" | median)
items=$((COUNT + (COUNT + 999) / 1000))
lpeak=$(peak_kib "$CLI" -l --password-file "$WORK/pw" "$tree")
xpeak=$(peak_kib "$CLI" -q -o "$OUT" --overwrite all --password-file "$WORK/pw" "$tree")
rm -rf "$OUT"
printf 'list %d items: table %.3f s (ratio to the 2 s budget %.2f, to extraction %.2f), ' \
    "$items" "$l" "$(echo "$l / 2" | bc -l)" "$(echo "$l / $e" | bc -l)"
printf 'JSON %.3f s (ratio to budget %.2f); extraction into tmpfs %.3f s; ' \
    "$j" "$(echo "$j / 2" | bc -l)" "$e"
printf 'peak memory: list %d KiB, extraction %d KiB, ratio %.2f\n' \
    "$lpeak" "$xpeak" "$(echo "$lpeak / $xpeak" | bc -l)"

# --- testing
for kind in 18 20; do
    compress=$([ $kind = 20 ] && echo 1 || echo 0)
    container=$WORK/t$kind-$TOTAL.qbox
    if [ ! -f "$container" ]; then
        "$BUILD/bench/make_container" "$container" "$WORK/plain$kind" "$TOTAL" "$compress" \
            "$PASSWORD" >/dev/null
        rm -rf "$WORK/plain$kind"
    fi
    cat "$container" >/dev/null
    tt=(); xt=()
    for _ in $(seq "$ROUNDS"); do
        tt+=("$(seconds test_run "$container")")
        xt+=("$(seconds extract "$container")")
    done
    rm -rf "$OUT"
    peak=$(peak_kib "$CLI" -q -t --password-file "$WORK/pw" "$container")
    t=$(printf '%s\n' "${tt[@]}" | median)
    x=$(printf '%s\n' "${xt[@]}" | median)
    printf 'type %s, %d MiB: -t %.3f s, extraction into tmpfs %.3f s, ratio %.2f (budget 1.10); ' \
        "$kind" "$TOTAL" "$t" "$x" "$(echo "$t / $x" | bc -l)"
    printf -- '-t peak memory %d KiB, ratio to 64 MiB %.2f\n' "$peak" "$(echo "$peak / 65536" | bc -l)"
done
