#!/usr/bin/env bash
# Memory and time of walking containers of many tiny files (64 bytes each, 1000 to a folder,
# AES-256, stored): tivorn-cli -l, -t and extraction into tmpfs of COUNT files, and -l of
# 10 x SMALL and SMALL files (the time of the larger over the smaller: linear is 10).
# Peak memory comes from /usr/bin/time -f %M; each figure is the median of ROUNDS runs.
# Ratios: peak memory against the budgets (32 MiB for -l and -t, 96 MiB for extraction),
# and, when REF_CLI names another build of tivorn-cli (e.g. an older one), each figure
# against the same figure of REF_CLI, the two run alternately in every round.
#
#   bench/index_memory.sh [COUNT=1000000] [SMALL=200000] [ROUNDS=3]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COUNT=${1:-1000000}
SMALL=${2:-200000}
ROUNDS=${3:-3}
BUILD=${BUILD:-$ROOT/build-rel}
WORK=${WORK:-/tmp/tivorn-bench-index}
OUT=${OUT:-/dev/shm/tivorn-bench-index-out}
REF_CLI=${REF_CLI:-}
PASSWORD=bench-password

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIVORN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target make_tree_container tivorn-cli >/dev/null
CLI=$BUILD/app/tivorn-cli
mkdir -p "$WORK"
printf '%s' "$PASSWORD" >"$WORK/pw"
export TIVORN_SETTINGS_FILE=$WORK/vraxtv.dat TIVORN_KEY_FILE=$WORK/none TIVORN_USER_KEY_ID_FILE=$WORK/none

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
container() { # files → path, made once
    local path=$WORK/files$1.qbox
    [ -f "$path" ] || "$BUILD/bench/make_tree_container" "$path" files "$1" "$PASSWORD"
    cat "$path" >/dev/null
    echo "$path"
}
# One run: "seconds KiB" of cli in mode (list, test, extract) on container.
run() {
    local cli=$1 mode=$2 qbox=$3 args
    case $mode in
    list) args=(-l) ;;
    test) args=(-q -t) ;;
    extract)
        rm -rf "$OUT"
        mkdir -p "$OUT"
        args=(-q -o "$OUT" --overwrite all)
        ;;
    esac
    /usr/bin/time -f '%e %M' -o "$WORK/time" "$cli" "${args[@]}" --password-file "$WORK/pw" \
        "$qbox" >/dev/null
    cat "$WORK/time"
}
# Medians of ROUNDS alternating runs → "sec KiB [refSec refKiB]".
measure() {
    local mode=$1 qbox=$2 s=() m=() rs=() rm=() r
    for _ in $(seq "$ROUNDS"); do
        r=$(run "$CLI" "$mode" "$qbox")
        s+=("${r% *}")
        m+=("${r#* }")
        if [ -n "$REF_CLI" ]; then
            r=$(run "$REF_CLI" "$mode" "$qbox")
            rs+=("${r% *}")
            rm+=("${r#* }")
        fi
    done
    rm -rf "$OUT"
    printf '%s %s' "$(printf '%s\n' "${s[@]}" | median)" "$(printf '%s\n' "${m[@]}" | median)"
    if [ -n "$REF_CLI" ]; then
        printf ' %s %s' "$(printf '%s\n' "${rs[@]}" | median)" "$(printf '%s\n' "${rm[@]}" | median)"
    fi
    echo
}
report() { # label budgetKiB sec KiB [refSec refKiB]
    printf '%-34s %8.2f s %9d KiB  peak/budget %.2f' "$1" "$3" "$4" "$(echo "$4 / $2" | bc -l)"
    if [ $# -ge 6 ]; then
        printf '  | ref %8.2f s %9d KiB  time ratio %.2f, peak ratio %.3f' "$5" "$6" \
            "$(echo "$3 / $5" | bc -l)" "$(echo "$4 / $6" | bc -l)"
    fi
    echo
}

big=$(container "$COUNT")
items=$((COUNT + (COUNT + 999) / 1000))
# shellcheck disable=SC2046
report "-l, $items items" 32768 $(measure list "$big")
# shellcheck disable=SC2046
report "-t, $items items" 32768 $(measure test "$big")
# shellcheck disable=SC2046
report "extraction to tmpfs, $items items" 98304 $(measure extract "$big")

small=$(container "$SMALL")
large=$(container $((SMALL * 10)))
read -r ss sm rss rsm <<<"$(measure list "$small")"
read -r ls lm rls rlm <<<"$(measure list "$large")"
report "-l, $((SMALL * 10)) files" 32768 "$ls" "$lm" ${rls:+"$rls" "$rlm"}
printf -- '-l time, %d files over %d files: %.2f (linear: 10)' $((SMALL * 10)) "$SMALL" \
    "$(echo "$ls / $ss" | bc -l)"
if [ -n "$REF_CLI" ]; then
    printf '; ref %.2f' "$(echo "$rls / $rss" | bc -l)"
fi
echo
