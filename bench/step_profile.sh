#!/usr/bin/env bash
# The cost of a step on graph-only grid cities of about ten cars a junction:
# 1,000, 10,000, 100,000 and 1,000,000 cars (10x10 to 316x316). Per size it
# prints the median car-steps/s and steps/s of several timed runs, the fleet's
# bytes per car, and, counted by callgrind over a few steps (the same on any
# load of the machine), the instructions, first-level data cache misses and
# last-level data cache misses per car-step; the simulated caches are fixed
# (32 KiB D1, 8 MiB LL) so that counts compare across machines. With --vs
# BUILD it runs that build's step_probe in turn with this one's and also
# prints the median of the run-by-run ratios (this / that) of car-steps/s.
#
# Usage: bench/step_profile.sh [--runs N] [--sizes "1000 10000 100000 1000000"]
#                              [--no-callgrind] [--vs OTHER_BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
runs=5
sizes="1000 10000 100000 1000000"
callgrind=yes
other=""
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --no-callgrind) callgrind=no; shift ;;
    --vs) other="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--sizes LIST] [--no-callgrind] [--vs OTHER_BUILD]" >&2; exit 2 ;;
    esac
done
probe="$build/bench/step_probe"
worldgen="$build/tools/worldgen/velmora-worldgen"
for program in "$probe" "$worldgen" ${other:+"$other/bench/step_probe"}; do
    [ -x "$program" ] || { echo "$program is missing: build it first" >&2; exit 1; }
done
if [ "$callgrind" = yes ] && ! command -v valgrind >/dev/null; then
    echo "valgrind is missing: apt-get install valgrind, or pass --no-callgrind" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# About ten cars a junction: 10x10, 32x32, 100x100 and 316x316.
side_for() { awk -v cars="$1" 'BEGIN { print int(sqrt(cars / 10) + 0.5) }'; }
# Timed steps and the settling steps before them, so that a run lasts seconds.
steps_for() { awk -v cars="$1" 'BEGIN { s = int(2e7 / cars); print (s < 20) ? 20 : s }'; }
counted_steps_for() { awk -v cars="$1" 'BEGIN { s = int(1e6 / cars); print (s < 3) ? 3 : s }'; }

# count PROBE CITY CARS: "instructions D1-misses LL-misses" per car-step.
count() {
    local out="$work/callgrind.out"
    local steps
    steps=$(counted_steps_for "$3")
    valgrind --tool=callgrind --instr-atstart=no --cache-sim=yes --D1=32768,8,64 \
        --I1=32768,8,64 --LL=8388608,16,64 --callgrind-out-file="$out" \
        "$1" "$2" "$3" 50 "$steps" >/dev/null 2>"$work/valgrind.log"
    # The totals line holds Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw, each
    # followed by its share in parentheses.
    callgrind_annotate "$out" 2>/dev/null | awk -v n="$(($3 * steps))" '
        /PROGRAM TOTALS/ && !done {
            gsub(/\([^)]*\)/, ""); gsub(",", ""); split($0, v, " "); done = 1 }
        END { printf "%.0f %.2f %.3f\n", v[1] / n, (v[5] + v[6]) / n, (v[8] + v[9]) / n }'
}

printf '%-9s %-8s %-13s %-9s %-10s %-13s %-12s %s\n' cars grid car-steps/s steps/s bytes/car \
    instr/car-step D1-miss/cs LL-miss/cs
for cars in $sizes; do
    side=$(side_for "$cars")
    city="$work/city-$cars"
    "$worldgen" --graph-only --columns "$side" --rows "$side" --out "$city" >/dev/null
    steps=$(steps_for "$cars")
    : >"$work/this"; : >"$work/that"; : >"$work/ratio"
    for _ in $(seq "$runs"); do
        "$probe" "$city" "$cars" 50 "$steps" >>"$work/this"
        if [ -n "$other" ]; then
            "$other/bench/step_probe" "$city" "$cars" 50 "$steps" >>"$work/that"
            paste -d' ' <(tail -1 "$work/this") <(tail -1 "$work/that") |
                awk '{ print $4 / $10 }' >>"$work/ratio"
        fi
    done
    speed=$(cut -d' ' -f4 "$work/this" | median)
    per_step=$(cut -d' ' -f5 "$work/this" | median)
    bytes=$(cut -d' ' -f6 "$work/this" | median)
    counts="- - -"
    [ "$callgrind" = yes ] && counts=$(count "$probe" "$city" "$cars")
    printf '%-9s %-8s %-13.0f %-9.1f %-10s %-14s %-12s %s\n' "$cars" "${side}x${side}" "$speed" \
        "$per_step" "$bytes" $counts
    if [ -n "$other" ]; then
        that_counts="- - -"
        [ "$callgrind" = yes ] && that_counts=$(count "$other/bench/step_probe" "$city" "$cars")
        printf '%-9s %-8s %-13.0f %-9.1f %-10s %-14s %-12s %s\n' "  vs" "" \
            "$(cut -d' ' -f4 "$work/that" | median)" "$(cut -d' ' -f5 "$work/that" | median)" \
            "$(cut -d' ' -f6 "$work/that" | median)" $that_counts
        printf '%-9s %-8s %s\n' "  ratio" "" \
            "median of car-steps/s ratios, run by run: $(median <"$work/ratio")"
    fi
done
