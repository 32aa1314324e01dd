#!/usr/bin/env bash
# Start-up cost of tivorn-cli: extracting the bundled sample (4 items) into tmpfs, from exec
# to exit, against tar -xf of the same files (a tar made from tivorn-cli's own output) in the
# same run. Medians of ROUNDS alternating runs. With REF_CLI naming another build of
# tivorn-cli (e.g. an older one), that program runs in the same rounds too. Everything runs as
# the user who runs the script, named in the result; with CLI naming a tivorn-cli already
# built, nothing is built.
#
#   bench/startup.sh [ROUNDS=41]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
ROUNDS=${1:-41}
BUILD=${BUILD:-$ROOT/build-rel}
WORK=${WORK:-/tmp/tivorn-bench-startup}
OUT=${OUT:-/dev/shm/tivorn-bench-startup-out}

if [ -z "${CLI:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
    cmake --build "$BUILD" -j2 --target tivorn-cli >/dev/null
fi
CLI=${CLI:-$BUILD/app/tivorn-cli}
mkdir -p "$WORK"
printf 'tivorn' >"$WORK/pw"
export TIVORN_SETTINGS_FILE=$WORK/vraxtv.dat TIVORN_KEY_FILE=$WORK/none TIVORN_USER_KEY_ID_FILE=$WORK/none
sample=$ROOT/examples/sample.qbox
tivorn() { "$CLI" -q --folder-mode 1 --password-file "$WORK/pw" --overwrite all -o "$1" "$sample"; }
untar() { tar -xf "$WORK/sample.tar" -C "$1"; }
reference() { "$REF_CLI" -q --folder-mode 1 --password-file "$WORK/pw" --overwrite all -o "$1" "$sample"; }
REF_CLI=${REF_CLI:-}

rm -rf "$WORK/plain"
tivorn "$WORK/plain"
tar -cf "$WORK/sample.tar" -C "$WORK/plain" .
rm -rf "$WORK/plain"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
microseconds() { # command → wall microseconds, into a fresh output folder
    local start end
    rm -rf "$OUT"
    mkdir -p "$OUT"
    start=$(date +%s%N)
    "$@" "$OUT" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
ours=(); refs=(); olds=()
for _ in $(seq "$ROUNDS"); do
    ours+=("$(microseconds tivorn)")
    refs+=("$(microseconds untar)")
    if [ -n "$REF_CLI" ]; then
        olds+=("$(microseconds reference)")
    fi
done
rm -rf "$OUT"
o=$(printf '%s\n' "${ours[@]}" | median)
r=$(printf '%s\n' "${refs[@]}" | median)
printf 'sample extraction as %s: tivorn-cli %.1f ms, tar -xf %.1f ms, ratio %.2f' "$(id -un)" \
    "$(echo "$o / 1000" | bc -l)" "$(echo "$r / 1000" | bc -l)" "$(echo "$o / $r" | bc -l)"
if [ -n "$REF_CLI" ]; then
    b=$(printf '%s\n' "${olds[@]}" | median)
    printf '; REF_CLI %.1f ms, ratio to tar %.2f' "$(echo "$b / 1000" | bc -l)" "$(echo "$b / $r" | bc -l)"
fi
echo
