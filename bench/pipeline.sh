#!/usr/bin/env bash
# Big-body extraction against one-core references measured in the same run: each row runs
# Tivorn (bench/extract_run: the library's whole path) and its reference alternately ROUNDS
# times and prints the medians, their ratio and Tivorn's peak memory. Inputs live under WORK
# (page cache), outputs on tmpfs (OUT).
#
#   compressed   1 GiB of compressible files, type 20, AES-256; reference: ISA-L inflating the
#                same zlib streams on one core (ref_decode inflate)
#   camellia     1 GiB stored, Camellia-256; reference: OpenSSL decrypting the container's
#   blowfish     bytes on one core (ref_decode decrypt); likewise Blowfish-448
#   stored       1 GiB stored, AES-256; reference: cp -r of the plain files
#   single       one file of SINGLE_MIB (5 GiB), stored, AES-256; reference: cp of the file
#
# With BEFORE=PROGRAM (another build's extract_run) each row also times that program in the
# same rounds and prints its ratio beside.
#
#   bench/pipeline.sh [TOTAL_MIB=1024] [ROUNDS=3] [ROW...]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TOTAL=${1:-1024}
ROUNDS=${2:-3}
shift $(($# < 2 ? $# : 2))
ROWS=("$@")
[ ${#ROWS[@]} -gt 0 ] || ROWS=(compressed camellia blowfish stored single)
SINGLE=${SINGLE_MIB:-5120}
BUILD=${BUILD:-$ROOT/build-rel}
BIN=${BIN:-$BUILD/bench}
WORK=${WORK:-/tmp/tivorn-bench-pipe}
OUT=${OUT:-/dev/shm/tivorn-bench-pipe-out}
PASSWORD=bench-password
EXTRACT=${EXTRACT:-$BIN/extract_run} # another build of the program to compare

if [ -z "${NOBUILD:-}" ]; then # NOBUILD=1 BIN=DIR: DIR already holds the programs
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j2 --target make_container extract_run ref_decode >/dev/null
fi

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() { # command... → wall seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
fresh() { rm -rf "$OUT"; mkdir -p "$OUT"; }
ours() { fresh; "$EXTRACT" "$1" "$OUT" "$PASSWORD"; }
before() { fresh; "$BEFORE" "$1" "$OUT" "$PASSWORD"; }
copy() { fresh; cp -r "$1" "$OUT/"; }

# make NAME COMPRESS CIPHER [MIB] [single] → container path (made once, kept under WORK)
make() {
    local container=$WORK/$1.qbox
    if [ ! -f "$container" ]; then
        "$BIN/make_container" "$container" "$WORK/$1.plain" "${4:-$TOTAL}" "$2" "$PASSWORD" \
            "$3" ${5:-} >/dev/null
    fi
    echo "$container"
}

row() { # LABEL REFERENCE_LABEL CONTAINER REFERENCE_COMMAND...
    local label=$1 reflabel=$2 container=$3
    shift 3
    local t=() r=() p=() a b peak
    for _ in $(seq "$ROUNDS"); do
        t+=("$(seconds ours "$container")")
        r+=("$(seconds "$@")")
        if [ -n "${BEFORE:-}" ]; then p+=("$(seconds before "$container")"); fi
    done
    fresh
    peak=$( { /usr/bin/time -v "$EXTRACT" "$container" "$OUT" "$PASSWORD"; } 2>&1 |
        awk '/Maximum resident/ {print $6}')
    rm -rf "$OUT"
    a=$(printf '%s\n' "${t[@]}" | median)
    b=$(printf '%s\n' "${r[@]}" | median)
    printf '%-34s tivorn %6.3f s  %-16s %6.3f s  ratio %.2f  peak %d KiB' \
        "$label" "$a" "$reflabel" "$b" "$(echo "$a / $b" | bc -l)" "$peak"
    if [ -n "${BEFORE:-}" ]; then
        local c
        c=$(printf '%s\n' "${p[@]}" | median)
        printf '  (before %6.3f s, ratio %.2f)' "$c" "$(echo "$c / $b" | bc -l)"
    fi
    printf '\n'
}

mkdir -p "$WORK"
for r in "${ROWS[@]}"; do
    case $r in
    compressed)
        c=$(make compressed 1 aes)
        rm -rf "$WORK/compressed.plain"
        cat "$c" "$c.zlib" >/dev/null
        row "${TOTAL} MiB compressed (type 20)" "inflate alone" "$c" \
            "$BIN/ref_decode" inflate "$c.zlib" "$c.zlib.sizes"
        ;;
    camellia | blowfish)
        c=$(make "$r" 0 "$r")
        rm -rf "$WORK/$r.plain"
        cat "$c" >/dev/null
        row "${TOTAL} MiB stored, $r" "OpenSSL decrypt" "$c" \
            "$BIN/ref_decode" decrypt "$r" "$c"
        ;;
    stored)
        c=$(make stored 0 aes)
        cat "$c" >/dev/null
        tar -cf - -C "$WORK" stored.plain >/dev/null
        row "${TOTAL} MiB stored, AES-256" "cp -r" "$c" copy "$WORK/stored.plain"
        ;;
    single)
        c=$(make single 0 aes "$SINGLE" single)
        cat "$c" >/dev/null
        f=$(find "$WORK/single.plain" -type f)
        cat "$f" >/dev/null
        row "${SINGLE} MiB in one file, AES-256" "cp" "$c" copy "$f"
        ;;
    *) echo "unknown row $r" >&2; exit 2 ;;
    esac
done
