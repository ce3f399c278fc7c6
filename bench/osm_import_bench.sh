#!/usr/bin/env bash
# The OpenStreetMap importer on a whole city: makes a synthetic grid city of
# 1,000,000 nodes (bench/osm_city.cpp) as PBF and as XML, imports each with
# velmora-import under /usr/bin/time -v and prints the wall time, the CPU time
# (user and system, which other work on the machine does not inflate) and the
# peak memory (the goal: under 30 s and 2 GB), as medians of several runs.
#
# Usage: bench/osm_import_bench.sh [--runs N] [--nodes N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=3
nodes=1000000
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --nodes) nodes="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--nodes N]" >&2; exit 2 ;;
    esac
done

import="$root/build/tools/import/velmora-import"
city="$root/build/bench/osm_city"
if [ ! -x "$import" ] || [ ! -x "$city" ]; then
    "$root/scripts/build.sh" >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# "Elapsed (wall clock) time (h:mm:ss or m:ss): 0:12.34" in seconds.
seconds() {
    sed -n 's/.*Elapsed (wall clock) time.*: //p' "$1" |
        awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }'
}
cpu_seconds() {
    awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$1"
}
megabytes() {
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$1" | awk '{ printf "%.0f\n", $1 / 1024 }'
}

"$city" "$work/city.osm" "$nodes" >/dev/null
echo "The city:$("$city" "$work/city.osm.pbf" "$nodes" | cut -d: -f2-)"
printf '%-14s %8s %8s %8s %8s %10s\n' file size "wall s" "CPU s" "peak MB" junctions
for name in city.osm.pbf city.osm; do
    : >"$work/times" && : >"$work/cpu" && : >"$work/memory"
    for _ in $(seq "$runs"); do
        rm -rf "$work/world"
        /usr/bin/time -v "$import" "$work/$name" --out "$work/world" >"$work/report.txt" \
            2>"$work/time.txt"
        seconds "$work/time.txt" >>"$work/times"
        cpu_seconds "$work/time.txt" >>"$work/cpu"
        megabytes "$work/time.txt" >>"$work/memory"
    done
    junctions="$(sed -n 's/^Imported [^:]*: \([0-9]*\) junctions.*/\1/p' "$work/report.txt")"
    size="$(du -m "$work/$name" | cut -f1) MB"
    printf '%-14s %8s %8s %8s %8s %10s\n' "$name" "$size" "$(median <"$work/times")" \
        "$(median <"$work/cpu")" "$(median <"$work/memory")" "$junctions"
done
echo "(medians of $runs runs; goal: under 30 s and 2048 MB)"
